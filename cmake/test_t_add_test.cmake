# test_t_add_test(NAME TARGET [ARGS ...]) registers a test_t program with
# CTest. The test runs under a small driver that reads the report as well as
# the exit status, so that a program whose main returns 0 is judged alike: the
# test fails when the report has its failed-total line or says that
# expectations failed outside any test, when the program crashes, prints
# nothing, rejects its command line, ends before its summary, cannot write all
# of its report or exits with a status other than 0, and passes otherwise.

# Functions are global but variables are not: the driver's place is kept
# where a call from any directory of the build finds it.
set_property(GLOBAL PROPERTY TEST_T_RUN_TEST_DRIVER
  "${CMAKE_CURRENT_LIST_DIR}/test_t_run_test.cmake")

function(test_t_add_test name target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "test_t_add_test(${name}): ${target} is not a target")
  endif()
  get_property(driver GLOBAL PROPERTY TEST_T_RUN_TEST_DRIVER)
  # One -D per argument: a list in one value would be split apart on its way
  # through the test's command line.
  set(command "${CMAKE_COMMAND}" "-DTEST_T_PROGRAM=$<TARGET_FILE:${target}>")
  set(count 0)
  foreach(argument IN LISTS ARGN)
    list(APPEND command "-DTEST_T_ARG${count}=${argument}")
    math(EXPR count "${count} + 1")
  endforeach()
  list(APPEND command "-DTEST_T_ARGC=${count}" -P "${driver}")
  add_test(NAME ${name} COMMAND ${command})
endfunction()
