# Runs one example script as the host runs a transformation program, and
# checks what it did.
#
#   WORK           a fresh folder of this case
#   FOLDER         the program's folder, made in WORK: FILES are copied into
#                  it, COPY becomes its JWC_TEMP.TXT, and COMMAND runs in it
#   FILES          the files copied into FOLDER, separated by "|"
#   COPY           the exchange file as the host wrote it
#   COMMAND        the command and its arguments, separated by "|"
#   JGTOOL         when given, the environment variable JGTOOL of the command
#   EXIT           the expected exit code (0 when not given)
#   STDOUT_MATCH   a regular expression that standard output must match;
#                  without it standard output must be empty
#   STDERR_MATCH   a regular expression that standard error must match;
#                  without it standard error must be empty
#   MESSAGE_MATCH  a regular expression that standard output and standard
#                  error together must match, for a message that goes to
#                  either (Wine's cscript has no WScript.StdErr); neither is
#                  checked otherwise
#   EXPECT         the file that JWC_TEMP.TXT must equal byte for byte
#
# Afterwards FOLDER must hold just FILES and JWC_TEMP.TXT: the script has
# removed the files it made. jgtool's own note of a failure,
# jgtool-error.txt, may stand beside them when the script failed.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" COMMAND "${COMMAND}")
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()

file(REMOVE_RECURSE "${WORK}")
set(home "${WORK}/${FOLDER}")
file(MAKE_DIRECTORY "${home}")
set(names JWC_TEMP.TXT)
foreach(f IN LISTS FILES)
  get_filename_component(name "${f}" NAME)
  file(COPY_FILE "${f}" "${home}/${name}")
  list(APPEND names "${name}")
endforeach()
file(COPY_FILE "${COPY}" "${home}/JWC_TEMP.TXT")
if(DEFINED JGTOOL)
  set(ENV{JGTOOL} "${JGTOOL}")
endif()

execute_process(
  COMMAND ${COMMAND}
  WORKING_DIRECTORY "${home}"
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

set(problems "")
if(NOT code STREQUAL EXIT)
  string(APPEND problems "exit code ${code}, expected ${EXIT}\n")
endif()
# A stream must match its expression, or be empty when there is none.
function(check_stream text regex name)
  if(NOT regex STREQUAL "" AND NOT text MATCHES "${regex}")
    set(problems "${problems}${name} does not match '${regex}':\n${text}\n" PARENT_SCOPE)
  elseif(regex STREQUAL "" AND NOT text STREQUAL "")
    set(problems "${problems}${name} is not empty:\n${text}\n" PARENT_SCOPE)
  endif()
endfunction()
if(MESSAGE_MATCH)
  check_stream("${out}${err}" "${MESSAGE_MATCH}" "the output")
else()
  check_stream("${out}" "${STDOUT_MATCH}" "standard output")
  check_stream("${err}" "${STDERR_MATCH}" "standard error")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${home}/JWC_TEMP.TXT" "${EXPECT}" RESULT_VARIABLE differs)
if(differs)
  string(APPEND problems "${home}/JWC_TEMP.TXT differs from ${EXPECT}\n")
endif()
file(GLOB left RELATIVE "${home}" "${home}/*")
list(REMOVE_ITEM left ${names})
if(NOT EXIT STREQUAL "0")
  list(REMOVE_ITEM left jgtool-error.txt)
endif()
if(left)
  string(APPEND problems "left behind in the folder: ${left}\n")
endif()

if(problems)
  list(JOIN COMMAND " " command)
  message(FATAL_ERROR "${command} (in ${home}):\n${problems}")
endif()
