# The packages an author downloads, made by scripts/release with CPack from
# this build tree (included only when JWW_RELEASE is ON, so that an ordinary
# build and install stay as they are):
#
#   JwwGaibu-<version>-win64.zip (the windows preset): k318.exe and jgtool.exe
#     beside the read-mes in Japanese and English;
#   JwwGaibu-<version>-linux-x86_64.tar.gz: bin/jgtool and the read-mes in
#     Japanese and English, written for Linux;
#
# and in both the library as installed by the component "library" (headers,
# static library, CMake package and the MinGW-w64 toolchain file), the
# documents, the examples and the samples.

if(NOT JWW_INSTALL)
  message(FATAL_ERROR "JWW_RELEASE needs JWW_INSTALL: the packages hold the installed library")
endif()

set(releaseDir ${PROJECT_SOURCE_DIR}/release)

# The programs. In the zip they sit at the top, where an author copies the
# sample beside k318.exe and runs both from a command prompt.
if(WIN32)
  install(TARGETS k318 jgtool RUNTIME DESTINATION . COMPONENT programs)
  set(programs programs)
  set(readmes README.txt README-ja.txt)
  set(readmeSource_README.txt README-windows.txt.in)
  set(readmeSource_README-ja.txt README-ja.txt.in)
  # The read-mes are UTF-8 with the mark: Notepad has taken the mark for
  # UTF-8 since Windows 2000, on a Japanese system or any other, while code
  # page 932 shows right only on a Japanese one, and older Notepads can take
  # UTF-8 without the mark for the ANSI code page. CR LF: Notepad before
  # Windows 10 (1809) shows a file of LF line ends as one line.
  set(readmeNewlines CRLF)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(programs jgtool)
  set(readmes README.txt README-ja.txt)
  set(readmeSource_README.txt README-linux.txt.in)
  set(readmeSource_README-ja.txt README-linux-ja.txt.in)
  set(readmeNewlines LF)
  set(CPACK_GENERATOR TGZ)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

# The read-mes carry the version; configure_file keeps the mark.
foreach(readme IN LISTS readmes)
  configure_file(${releaseDir}/${readmeSource_${readme}} ${PROJECT_BINARY_DIR}/release/${readme} @ONLY
                 NEWLINE_STYLE ${readmeNewlines})
  install(FILES ${PROJECT_BINARY_DIR}/release/${readme} DESTINATION . COMPONENT readme)
endforeach()
install(FILES CHANGELOG.md DESTINATION . COMPONENT readme)

# The documents: the guides in English and, in docs/ja, in Japanese (showing
# the pictures of docs), the JSON Schemas, the pictures and the API reference
# when it could be built (scripts/release builds the docs target first, and
# removes what a failed build left).
file(GLOB pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png ${PROJECT_SOURCE_DIR}/docs/*.svg)
install(FILES docs/model.md docs/scripting.md ${pictures} DESTINATION docs COMPONENT docs)
install(FILES docs/ja/model.md docs/ja/scripting.md DESTINATION docs/ja COMPONENT docs)
install(DIRECTORY docs/schema DESTINATION docs COMPONENT docs)
if(TARGET docs)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/docs/html DESTINATION docs COMPONENT docs OPTIONAL)
endif()

# The examples as sources, with the CMakeLists.txt that builds them against
# the unpacked library; the scripts without their tests.
file(GLOB exampleSources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.cpp)
install(FILES examples/CMakeLists.txt ${exampleSources} DESTINATION examples COMPONENT examples)
install(FILES examples/scripts/replace.js examples/scripts/count.bat examples/scripts/rotate.js DESTINATION examples/scripts
        COMPONENT examples)
install(PROGRAMS examples/scripts/move.py examples/scripts/mirror.py DESTINATION examples/scripts COMPONENT examples)

install(FILES samples/JWC_TEMP.TXT samples/JWC_TEMP_UTF8.TXT DESTINATION samples COMPONENT samples)

# One archive of these components, its files under one folder named as the
# archive, the programs stripped. scripts/release builds what goes in before
# packing; packing does not build the whole tree (the tests among it) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME JwwGaibu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_COMPONENTS_ALL readme ${programs} library docs examples samples)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
