# test_t_add_test(NAME TARGET [ARGS ...]) registers a test_t program with
# CTest. The test runs under a small driver, test_t_run_test.sh, that passes
# the program's output on to ctest as it is written and judges the run by
# its exit status and by the verdict that the framework writes apart from
# the report, so that a program whose main returns 0 is judged alike: the
# test fails when a test or an expectation outside any test failed, when the
# program crashes, rejects its command line, ends before the end of its run,
# cannot write all of its report or exits with a status other than 0, and
# passes otherwise.

# Functions are global but variables are not: the driver's place is kept
# where a call from any directory of the build finds it.
set_property(GLOBAL PROPERTY TEST_T_RUN_TEST_DRIVER
  "${CMAKE_CURRENT_LIST_DIR}/test_t_run_test.sh")

function(test_t_add_test name target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "test_t_add_test(${name}): ${target} is not a target")
  endif()
  get_property(driver GLOBAL PROPERTY TEST_T_RUN_TEST_DRIVER)
  add_test(NAME ${name} COMMAND /bin/sh "${driver}" "$<TARGET_FILE:${target}>" ${ARGN})
endfunction()

# test_t_discover_tests(TARGET [EXTRA_ARGS args...] [PROPERTIES name value...]
#                       [TEST_PREFIX prefix] [DISCOVERY_TIMEOUT seconds])
# registers each test of a test_t program as a CTest test of its own, named
# by the test's id (after TEST_PREFIX). Once TARGET is built, the program
# lists its tests (--list), into the verdict file rather than among whatever
# else it prints; each CTest test then runs the program itself with a filter
# that selects exactly its test, --verdict-status and EXTRA_ARGS: the
# program judges the run as the driver of test_t_add_test does, from a
# second process of its own, so that no driver starts beside each test. A
# test that skipped without failing shows as skipped (SKIP_RETURN_CODE).
# PROPERTIES are set on every test.
set_property(GLOBAL PROPERTY TEST_T_DISCOVER_SCRIPT
  "${CMAKE_CURRENT_LIST_DIR}/test_t_discover.cmake")

function(test_t_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 discover "" "TEST_PREFIX;DISCOVERY_TIMEOUT"
    "EXTRA_ARGS;PROPERTIES")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "test_t_discover_tests(${target}): ${target} is not a target")
  endif()
  if(NOT discover_DISCOVERY_TIMEOUT)
    set(discover_DISCOVERY_TIMEOUT 60)
  endif()
  get_property(script GLOBAL PROPERTY TEST_T_DISCOVER_SCRIPT)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_test_t")
  set(tests_file "${base}_tests.cmake")
  set(include_file "${base}_include.cmake")
  # Lists travel as one argument each, their items joined by a character
  # that no argument holds.
  string(ASCII 31 separator)
  string(REPLACE ";" "${separator}" extra_args "${discover_EXTRA_ARGS}")
  string(REPLACE ";" "${separator}" properties "${discover_PROPERTIES}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}"
      "-DTEST_T_PROGRAM=$<TARGET_FILE:${target}>"
      "-DTEST_T_TARGET=${target}"
      "-DTEST_T_PREFIX=${discover_TEST_PREFIX}"
      "-DTEST_T_EXTRA_ARGS=${extra_args}"
      "-DTEST_T_PROPERTIES=${properties}"
      "-DTEST_T_TIMEOUT=${discover_DISCOVERY_TIMEOUT}"
      "-DTEST_T_TESTS_FILE=${tests_file}"
      -P "${script}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
