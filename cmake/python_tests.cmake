# Python unittest files as CTest tests: `FILE --list` prints one test per line as
# Class.test_name, and each becomes the CTest test PREFIX/name, run alone with
# TOOLKIT_BIN pointing at the built programs. Extra arguments are more NAME=VALUE
# settings of the test's environment.
function(add_python_tests PREFIX FILE)
  get_filename_component(path ${FILE} ABSOLUTE)
  list_tests_of(tests ${path} ${path})
  foreach(test IN LISTS tests)
    string(REGEX REPLACE "^.*\\.test_" "" name ${test})
    add_test(NAME ${PREFIX}/${name} COMMAND ${Python3_EXECUTABLE} ${path} ${test})
    set_tests_properties(${PREFIX}/${name} PROPERTIES
                         ENVIRONMENT "TOOLKIT_BIN=${CMAKE_BINARY_DIR}/bin;${ARGN}" TIMEOUT 300)
  endforeach()
endfunction()
