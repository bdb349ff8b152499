# End-to-end cases: a JSON file holds a table of cases, each run by tests/run_case.py
# against the programs in ${CMAKE_BINARY_DIR}/bin (or the test fixtures in
# TEST_FIXTURE_DIR). Every case becomes one CTest test named PREFIX/CASE, so a failure
# names the case. See tests/run_case.py for the fields.
set(CLI_CASE_RUNNER ${CMAKE_SOURCE_DIR}/tests/run_case.py)
# Programs that only the tests run land here, apart from the programs of BUILD/bin.
set(TEST_FIXTURE_DIR ${CMAKE_BINARY_DIR}/test-fixtures)

# The non-empty lines that `python3 SCRIPT ARGS... --list` prints about FILE, into OUT;
# CMake configures again when FILE changes.
function(list_tests_of OUT FILE SCRIPT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FILE})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${SCRIPT} --list ${ARGN}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list the tests of ${FILE}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  list(REMOVE_ITEM lines "")
  set(${OUT} ${lines} PARENT_SCOPE)
endfunction()

function(add_cli_cases PREFIX JSON_FILE)
  get_filename_component(json_path ${JSON_FILE} ABSOLUTE)
  list_tests_of(lines ${json_path} ${CLI_CASE_RUNNER} ${json_path})
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 1 timeout)
    add_test(NAME ${PREFIX}/${name}
             COMMAND ${Python3_EXECUTABLE} ${CLI_CASE_RUNNER}
                     --bin-dir ${CMAKE_BINARY_DIR}/bin --bin-dir ${TEST_FIXTURE_DIR}
                     --sanitized $<BOOL:${SANITIZE}>
                     --real-testlib $<BOOL:${TESTLIB_INCLUDE_DIR}>
                     ${json_path} ${name})
    # The runner enforces the case's own time bound; CTest's is a backstop.
    math(EXPR backstop "${timeout} * 3 + 30")
    set_tests_properties(${PREFIX}/${name} PROPERTIES TIMEOUT ${backstop} SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
