# Runs one test_t program for CTest and turns its report into an exit status:
#   cmake -DTEST_T_PROGRAM=<program> -DTEST_T_ARGC=<n> -DTEST_T_ARG0=<first> ...
#         [-DTEST_T_SKIP_NOTICE=ON] -P test_t_run_test.cmake
# The program's output is passed on unchanged; the run fails when the program
# crashes, prints nothing, rejects its command line, reports failed tests or
# failed expectations outside any test, ends before its summary, could not
# write all of its report, or exits with a status other than 0.
cmake_minimum_required(VERSION 3.16)

set(arguments "")
if(TEST_T_ARGC GREATER 0)
  math(EXPR last "${TEST_T_ARGC} - 1")
  foreach(index RANGE ${last})
    list(APPEND arguments "${TEST_T_ARG${index}}")
  endforeach()
endif()

execute_process(COMMAND "${TEST_T_PROGRAM}" ${arguments}
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)

# Appending, unlike writing, never truncates a standard output that is a file.
file(APPEND /dev/stdout "${report}")
file(APPEND /dev/stderr "${errors}")

get_filename_component(program "${TEST_T_PROGRAM}" NAME)
# The run's own PASS line, plain or coloured (a worker's names its thread).
string(ASCII 27 escape)
set(summary "===== PASS(${escape}\\[0m)? [0-9]+ tests\n")
set(write_error
  "(^|\n)test_t: (some of the report could not be written|cannot create log file|cannot create save file)")
if(NOT result MATCHES "^[0-9]+$")
  message(FATAL_ERROR "test_t: ${program} ended abnormally: ${result}")
elseif(report STREQUAL "")
  message(FATAL_ERROR "test_t: ${program} printed nothing (exit status ${result})")
elseif(report MATCHES "\ninvalid argument\n$")
  message(FATAL_ERROR "test_t: ${program} rejected its command line")
elseif(report MATCHES "\n([0-9]+) FAILED TESTS \n")
  message(FATAL_ERROR "test_t: ${program} reports ${CMAKE_MATCH_1} failed tests")
elseif(report MATCHES "(^|\n)([0-9]+) expectations failed outside any test\n")
  message(FATAL_ERROR
    "test_t: ${program} reports ${CMAKE_MATCH_2} expectations failed outside any test")
elseif(NOT report MATCHES "${summary}")
  message(FATAL_ERROR "test_t: ${program} ended before its summary (exit status ${result})")
elseif(errors MATCHES "${write_error}")
  message(FATAL_ERROR "test_t: ${program} could not write all of its report")
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "test_t: ${program} exited with status ${result}")
elseif(TEST_T_SKIP_NOTICE AND report MATCHES "(^|\n)(${escape}\\[0;32m)?===== SKIP")
  # A run of one test that skipped without failing: the line that
  # test_t_discover_tests gives CTest as its SKIP_REGULAR_EXPRESSION.
  message("test_t: the test skipped")
endif()
