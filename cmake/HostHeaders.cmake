# Header-only packages from the build machine, for any target.
#
#   jww_host_headers(<name> "<package>|<target>|<folder>" ...)
#
# defines the INTERFACE library <name> that gives each package's headers:
# the package's own target natively; in a cross build, where the packages
# are looked for outside the target's trees, only the folder <folder> that
# holds them (through a link in the build tree), never the build machine's
# whole include folder, whose C library headers would stand in for the
# target's.
function(jww_host_headers name)
  add_library(${name} INTERFACE)
  if(NOT CMAKE_CROSSCOMPILING)
    foreach(entry IN LISTS ARGN)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 package)
      list(GET entry 1 target)
      find_package(${package} CONFIG REQUIRED)
      target_link_libraries(${name} INTERFACE ${target})
    endforeach()
    return()
  endif()
  set(hostHeaders ${PROJECT_BINARY_DIR}/host-headers/${name})
  file(MAKE_DIRECTORY ${hostHeaders})
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 package)
    list(GET entry 1 target)
    list(GET entry 2 dir)
    find_package(${package} CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    get_target_property(includeDirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    find_path(${dir}_root NAMES ${dir} PATHS ${includeDirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${dir}_root)
      message(FATAL_ERROR "${name}: ${target} names no folder holding ${dir}/")
    endif()
    file(CREATE_LINK ${${dir}_root}/${dir} ${hostHeaders}/${dir} SYMBOLIC)
  endforeach()
  target_include_directories(${name} SYSTEM INTERFACE ${hostHeaders})
endfunction()
