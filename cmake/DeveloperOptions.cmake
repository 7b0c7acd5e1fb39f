# Warnings for the project's own builds. Every compiler warning is on
# (-Wall -Wextra -Wpedantic, and -Wshadow: a name that hides another is a
# fault waiting to happen); with JWW_WARNINGS_AS_ERRORS, which the native,
# sanitize and windows presets set for developers and CI, any warning fails
# the build. Programs that build the library from its sources with another
# compiler get the warnings but not the errors.
option(JWW_WARNINGS_AS_ERRORS "Turn every compiler warning into an error" OFF)

if(MSVC)
  add_compile_options(/utf-8 /W4)
  if(JWW_WARNINGS_AS_ERRORS)
    add_compile_options(/WX)
  endif()
else()
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)
  if(JWW_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
  endif()
endif()
