# Runs one command-line case and checks what it did.
#
#   TOOL            the program to run; EMULATOR, when set, runs it
#   ARGS            its arguments, separated by "|"; @WORK@ stands for a fresh
#                   folder of this case
#   COPY            a file copied to @WORK@/JWC_TEMP.TXT before the run
#   READ_ONLY       COPY's file made read-only (no write permission bit)
#   WORK_UNDER      an environment variable naming a folder to make @WORK@ in
#                   (and remove it afterwards); without it the case reports
#                   itself skipped
#   IN_FOLDER       a folder made in @WORK@: the program is copied into it and
#                   run from there, and COPY goes beside it, as the host lays
#                   out a transformation program and its exchange file
#   EXIT            the expected exit code (0 when not given)
#   STDOUT          a file that standard output must equal byte for byte
#   STDOUT_MATCH    a regular expression that standard output must match
#   STDOUT_TO       a file standard output goes to (such as /dev/full),
#                   unchecked
#   STDERR_MATCH    a regular expression that standard error must match;
#                   without it standard error must be empty
#   OUTPUT          a file the run writes (with @WORK@), and EXPECT_OUTPUT the
#                   file it must equal byte for byte
#   LEFT            the names, sorted, that the folder of COPY holds
#                   afterwards: no file besides them
#
# Every failing run prints a one-line message, so with STDERR_MATCH the
# standard error must be exactly one line.
cmake_minimum_required(VERSION 3.25)

if(DEFINED WORK_UNDER)
  if("$ENV{${WORK_UNDER}}" STREQUAL "")
    message("skipped: ${WORK_UNDER} names no folder for this run")
    return()
  endif()
  get_filename_component(name "${WORK}" NAME)
  set(WORK "$ENV{${WORK_UNDER}}/${name}")
endif()
string(REPLACE "@WORK@" "${WORK}" ARGS "${ARGS}")
string(REPLACE "|" ";" ARGS "${ARGS}")
string(REPLACE "@WORK@" "${WORK}" OUTPUT "${OUTPUT}")
if(DEFINED LEFT)
  string(REPLACE "|" ";" LEFT "${LEFT}")
endif()
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(home "${WORK}")
if(DEFINED IN_FOLDER)
  set(home "${WORK}/${IN_FOLDER}")
  file(MAKE_DIRECTORY "${home}")
  get_filename_component(toolName "${TOOL}" NAME)
  file(COPY_FILE "${TOOL}" "${home}/${toolName}")
  set(TOOL "${home}/${toolName}")
endif()
if(COPY)
  file(COPY_FILE "${COPY}" "${home}/JWC_TEMP.TXT")
  if(READ_ONLY)
    file(CHMOD "${home}/JWC_TEMP.TXT" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  endif()
endif()
if(DEFINED FIFO)
  execute_process(COMMAND mkfifo "${WORK}/${FIFO}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "cannot make the FIFO ${WORK}/${FIFO}")
  endif()
endif()

set(stdoutFile "${WORK}/stdout")
if(DEFINED STDOUT_TO)
  set(stdoutFile "${STDOUT_TO}")
endif()
execute_process(
  COMMAND ${EMULATOR} "${TOOL}" ${ARGS}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE code
  OUTPUT_FILE "${stdoutFile}"
  ERROR_VARIABLE err)

set(problems "")
if(NOT code STREQUAL EXIT)
  string(APPEND problems "exit code ${code}, expected ${EXIT}\n")
endif()
if(STDOUT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/stdout" "${STDOUT}" RESULT_VARIABLE differs)
  if(differs)
    string(APPEND problems "standard output (${WORK}/stdout) differs from ${STDOUT}\n")
  endif()
endif()
if(STDOUT_MATCH)
  file(READ "${WORK}/stdout" out)
  if(NOT out MATCHES "${STDOUT_MATCH}")
    string(APPEND problems "standard output does not match '${STDOUT_MATCH}':\n${out}\n")
  endif()
endif()
if(NOT STDOUT AND NOT STDOUT_MATCH AND NOT DEFINED STDOUT_TO)
  file(SIZE "${WORK}/stdout" outSize)
  if(NOT outSize EQUAL 0)
    string(APPEND problems "standard output is not empty\n")
  endif()
endif()
if(STDERR_MATCH)
  if(NOT err MATCHES "${STDERR_MATCH}" OR NOT err MATCHES "^[^\n]+\n$")
    string(APPEND problems "standard error is not one line matching '${STDERR_MATCH}':\n${err}\n")
  endif()
elseif(NOT err STREQUAL "")
  string(APPEND problems "standard error is not empty:\n${err}\n")
endif()
if(OUTPUT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${EXPECT_OUTPUT}" RESULT_VARIABLE differs)
  if(differs)
    string(APPEND problems "${OUTPUT} differs from ${EXPECT_OUTPUT}\n")
  endif()
endif()
if(DEFINED LEFT)
  file(GLOB names RELATIVE "${home}" "${home}/*")
  list(REMOVE_ITEM names stdout)
  list(SORT names)
  if(NOT names STREQUAL LEFT)
    string(APPEND problems "the folder holds '${names}', expected '${LEFT}'\n")
  endif()
endif()
if(DEFINED WORK_UNDER)
  file(REMOVE_RECURSE "${WORK}")
endif()

if(problems)
  message(FATAL_ERROR "${TOOL} ${ARGS}:\n${problems}")
endif()
