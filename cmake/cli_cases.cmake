# End-to-end cases: a JSON file holds a table of cases, each run by tests/run_case.py
# against the programs in ${CMAKE_BINARY_DIR}/bin. Every case becomes one CTest test
# named PREFIX/CASE, so a failure names the case. See tests/run_case.py for the fields.
set(CLI_CASE_RUNNER ${CMAKE_SOURCE_DIR}/tests/run_case.py)

function(add_cli_cases PREFIX JSON_FILE)
  get_filename_component(json_path ${JSON_FILE} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json_path})
  file(READ ${json_path} json)
  string(JSON count LENGTH "${json}")
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" ${i} name)
    string(JSON timeout ERROR_VARIABLE no_timeout GET "${json}" ${i} timeout)
    if(no_timeout)
      set(timeout 30)
    endif()
    add_test(NAME ${PREFIX}/${name}
             COMMAND ${Python3_EXECUTABLE} ${CLI_CASE_RUNNER}
                     --bin-dir ${CMAKE_BINARY_DIR}/bin
                     --sanitized $<BOOL:${SANITIZE}>
                     ${json_path} ${name})
    # The runner enforces the case's own time bound; CTest's is a backstop.
    math(EXPR backstop "${timeout} * 3 + 30")
    set_tests_properties(${PREFIX}/${name} PROPERTIES TIMEOUT ${backstop} SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
