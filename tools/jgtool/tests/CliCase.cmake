# cli_case(NAME <test> TOOL <target> ARGS <arg>... [EXIT <code>] [STDOUT <file>]
#          [STDOUT_MATCH <regex>] [STDOUT_TO <file>] [STDERR_MATCH <regex>] [COPY <file>]
#          [READ_ONLY] [FIFO <name>] [IN_FOLDER <name>] [WORK_UNDER <variable>]
#          [OUTPUT <file> EXPECT_OUTPUT <file>] [LEFT <name>...]
#          [LANG ja|en] [USER_LOCALE <locale>])
# Registers a test that runs the target once through RunCase.cmake. The
# cases WORK_UNDER one variable's folder never run at the same time, nor
# beside any other test that locks the variable's name. LANG sets
# JGTOOL_LANG; USER_LOCALE gives the run that locale (LC_ALL and LANG), from
# which jgtool, natively or under Wine, takes the user's language, with
# JGTOOL_LANG unset unless LANG sets it. Without either the case reads
# English.
set(JWW_CLI_DRIVER ${CMAKE_CURRENT_LIST_DIR}/RunCase.cmake)

function(cli_case)
  cmake_parse_arguments(C "READ_ONLY"
                        "NAME;TOOL;EXIT;STDOUT;STDOUT_MATCH;STDOUT_TO;STDERR_MATCH;COPY;FIFO;IN_FOLDER;WORK_UNDER;OUTPUT;EXPECT_OUTPUT;LANG;USER_LOCALE"
                        "ARGS;LEFT" ${ARGN})
  string(JOIN "|" args ${C_ARGS})
  if("LEFT" IN_LIST C_KEYWORDS_MISSING_VALUES)
    set(C_LEFT "") # nothing is left
  elseif(DEFINED C_LEFT)
    string(JOIN "|" C_LEFT ${C_LEFT})
  endif()
  set(defines "-DTOOL=$<TARGET_FILE:${C_TOOL}>" "-DARGS=${args}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/${C_NAME}")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(APPEND defines "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
  foreach(key EXIT STDOUT STDOUT_MATCH STDOUT_TO STDERR_MATCH COPY READ_ONLY FIFO IN_FOLDER WORK_UNDER OUTPUT EXPECT_OUTPUT
          LEFT)
    if(DEFINED C_${key})
      list(APPEND defines "-D${key}=${C_${key}}")
    endif()
  endforeach()
  add_test(NAME ${C_NAME} COMMAND ${CMAKE_COMMAND} ${defines} -P ${JWW_CLI_DRIVER})
  if(DEFINED C_USER_LOCALE)
    set(lang JGTOOL_LANG=unset:)
    if(DEFINED C_LANG)
      set(lang JGTOOL_LANG=set:${C_LANG})
    endif()
    set_property(TEST ${C_NAME} PROPERTY ENVIRONMENT_MODIFICATION ${lang} LC_MESSAGES=unset:
                                                                  LC_ALL=set:${C_USER_LOCALE} LANG=set:${C_USER_LOCALE})
  elseif(DEFINED C_LANG)
    set_property(TEST ${C_NAME} PROPERTY ENVIRONMENT JGTOOL_LANG=${C_LANG})
  endif()
  if(DEFINED C_WORK_UNDER)
    set_tests_properties(${C_NAME} PROPERTIES RESOURCE_LOCK ${C_WORK_UNDER} SKIP_REGULAR_EXPRESSION "^skipped: ")
  endif()
endfunction()
