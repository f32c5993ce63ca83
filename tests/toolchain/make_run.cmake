# `make run` in a fresh build folder builds the library and is_good alone and
# shows is_good's report, with its deliberate failures.
#   cmake -DSOURCE=<repo> -DBUILD=<fresh folder> -P make_run.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

find_program(MAKE_PROGRAM NAMES make gmake)
if(NOT MAKE_PROGRAM)
  message("SKIPPED: make is missing")
  return()
endif()

file(REMOVE_RECURSE "${BUILD}")
# The make of an outer `make test` must not lend this one its job slots.
run_step("make run" "${CMAKE_COMMAND}" -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
  "${MAKE_PROGRAM}" -C "${SOURCE}" run "BUILD=${BUILD}" JOBS=2 "ARGS=-p 21 -u")
if(NOT step_output MATCHES "\n8 FAILED TESTS \n")
  message(FATAL_ERROR "make run did not show is_good's report:\n${step_output}")
endif()

foreach(built is_good src/libtest_t.a)
  if(NOT EXISTS "${BUILD}/${built}")
    message(FATAL_ERROR "make run did not build ${built}")
  endif()
endforeach()
file(GLOB_RECURSE others "${BUILD}/tests/*.a" "${BUILD}/tests/fixtures/*" "${BUILD}/src/junit/test_t_junit")
file(GLOB_RECURSE unit_tests "${BUILD}/tests/*_test")
list(APPEND others ${unit_tests})
if(others)
  message(FATAL_ERROR "make run built more than the library and is_good: ${others}")
endif()
