# cli_case(NAME <test> TOOL <target> ARGS <arg>... [EXIT <code>] [STDOUT <file>]
#          [STDOUT_MATCH <regex>] [STDERR_MATCH <regex>] [COPY <file>] [FIFO <name>]
#          [IN_FOLDER <name>] [OUTPUT <file> EXPECT_OUTPUT <file>])
# Registers a test that runs the target once through RunCase.cmake.
set(JWW_CLI_DRIVER ${CMAKE_CURRENT_LIST_DIR}/RunCase.cmake)

function(cli_case)
  cmake_parse_arguments(C "" "NAME;TOOL;EXIT;STDOUT;STDOUT_MATCH;STDERR_MATCH;COPY;FIFO;IN_FOLDER;OUTPUT;EXPECT_OUTPUT" "ARGS"
                        ${ARGN})
  string(JOIN "|" args ${C_ARGS})
  set(defines "-DTOOL=$<TARGET_FILE:${C_TOOL}>" "-DARGS=${args}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/${C_NAME}")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(APPEND defines "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
  foreach(key EXIT STDOUT STDOUT_MATCH STDERR_MATCH COPY FIFO IN_FOLDER OUTPUT EXPECT_OUTPUT)
    if(DEFINED C_${key})
      list(APPEND defines "-D${key}=${C_${key}}")
    endif()
  endforeach()
  add_test(NAME ${C_NAME} COMMAND ${CMAKE_COMMAND} ${defines} -P ${JWW_CLI_DRIVER})
endfunction()
