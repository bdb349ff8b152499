# Python unittest files as CTest tests: `FILE --list` prints one test per line as
# Class.test_name, and each becomes the CTest test PREFIX/name, run alone with
# BICHROME_BIN pointing at the built programs. Extra arguments are more NAME=VALUE
# settings of the test's environment.
function(add_python_tests PREFIX FILE)
  get_filename_component(path ${FILE} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${path} --list
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list the tests of ${path}")
  endif()
  string(REPLACE "\n" ";" tests "${listing}")
  foreach(test IN LISTS tests)
    if(test STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "^.*\\.test_" "" name ${test})
    add_test(NAME ${PREFIX}/${name} COMMAND ${Python3_EXECUTABLE} ${path} ${test})
    set_tests_properties(${PREFIX}/${name} PROPERTIES
                         ENVIRONMENT "BICHROME_BIN=${CMAKE_BINARY_DIR}/bin;${ARGN}" TIMEOUT 300)
  endforeach()
endfunction()
