# jgtool speaks the user's language. The tests of this directory read its
# English texts, whatever the language of the machine that runs them,
# unless a test chooses a language itself (JGTOOL_LANG in its environment).
# Called at the end of a directory's test list.
function(jww_tests_in_english)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} ENVIRONMENT environment)
    get_test_property(${test} ENVIRONMENT_MODIFICATION modification)
    if(NOT "${environment};${modification}" MATCHES "JGTOOL_LANG")
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT JGTOOL_LANG=en)
    endif()
  endforeach()
endfunction()
