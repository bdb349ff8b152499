# Programs written against testlib (the generator, the validators) build against the
# project's subset (monster_gen/testlib/testlib.h), or against a real testlib 0.9.41 when
# TESTLIB_INCLUDE_DIR names a folder holding its testlib.h.
set(TESTLIB_INCLUDE_DIR "" CACHE PATH "Folder with a real testlib.h (0.9.41) for the testlib programs; empty: the project's subset")
if(TESTLIB_INCLUDE_DIR AND NOT EXISTS "${TESTLIB_INCLUDE_DIR}/testlib.h")
  message(FATAL_ERROR "TESTLIB_INCLUDE_DIR=${TESTLIB_INCLUDE_DIR} holds no testlib.h")
endif()
# The folder whose testlib.h the testlib programs include.
if(TESTLIB_INCLUDE_DIR)
  set(TESTLIB_HEADER_DIR ${TESTLIB_INCLUDE_DIR})
else()
  set(TESTLIB_HEADER_DIR ${CMAKE_SOURCE_DIR}/monster_gen/testlib)
endif()

function(add_testlib_program NAME SOURCE)
  add_executable(${NAME} ${SOURCE})
  if(TESTLIB_INCLUDE_DIR)
    # The real header is not ours to keep warning-free.
    target_include_directories(${NAME} SYSTEM PRIVATE ${TESTLIB_HEADER_DIR})
  else()
    target_include_directories(${NAME} PRIVATE ${TESTLIB_HEADER_DIR})
  endif()
endfunction()
