# `make run` in a fresh build folder builds the library and is_good alone and
# shows is_good's report, with its deliberate failures; it needs no
# GoogleTest, and the suite of such a build fails for the want of it.
#   cmake -DSOURCE=<repo> -DBUILD=<fresh folder> -P make_run.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

find_program(MAKE_PROGRAM NAMES make gmake)
if(NOT MAKE_PROGRAM)
  message("SKIPPED: make is missing")
  return()
endif()

file(REMOVE_RECURSE "${BUILD}")
# The make of an outer `make test` must not lend this one its job slots; -r
# leaves no log file in the source tree, where make runs is_good.
run_step("make run" "${CMAKE_COMMAND}" -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
  "${MAKE_PROGRAM}" -C "${SOURCE}" run "BUILD=${BUILD}" JOBS=2 "ARGS=-p 21 -u -r"
  CMAKE_FLAGS=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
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

execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" --output-on-failure
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result EQUAL 0 OR NOT output MATCHES "googletest_missing.*need GoogleTest")
  message(FATAL_ERROR "the suite without GoogleTest did not fail for it (${result}):\n${output}")
endif()
