# python_test(NAME <test> COMMAND <script> <arg>...): a test that the Python 3
# interpreter runs. Without one it is still defined and reports itself
# skipped, so that a build without Python neither counts it as passed nor
# leaves it out unseen.
find_package(Python3 COMPONENTS Interpreter)

function(python_test)
  cmake_parse_arguments(T "" "NAME" "COMMAND" ${ARGN})
  if(Python3_Interpreter_FOUND)
    add_test(NAME ${T_NAME} COMMAND ${Python3_EXECUTABLE} ${T_COMMAND})
  else()
    add_test(NAME ${T_NAME} COMMAND ${CMAKE_COMMAND} -E echo "skipped: no Python 3 interpreter was found")
    set_tests_properties(${T_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: no Python 3")
  endif()
endfunction()
