# Builds the discovery consumer and runs its tests through ctest: one ctest
# test per test_t test, named by its id, each judged alone, whatever else the
# program prints (a banner before the list, words of a skip in a failing
# test); -R picks one by name and --timeout names the test that takes too
# long and keeps its output up to there, for a discovered test as for one of
# test_t_add_test.
#   cmake -DSOURCE=<consumer> -DBUILD=<folder> [-DTEST_T_SOURCE=<repo>]
#         [-DPREFIX=<install prefix>] <settings> -P discover_tests.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${BUILD}")
configure_project("${SOURCE}" "${BUILD}" "-DTEST_T_SOURCE=${TEST_T_SOURCE}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}")
build_project("${BUILD}")

run_step("listing the discovered tests" "${CMAKE_CTEST_COMMAND}" -N --test-dir "${BUILD}")
set(listed "${step_output}")
set(number 1)
foreach(id adds breaks not_here fails_then_skips "twin#0" "twin#1" waits whole_program_waits)
  expect("the list" "${listed}" "Test +#${number}: ${id}\n")
  math(EXPR number "${number} + 1")
endforeach()
expect("the list" "${listed}" "Total Tests: 8\n")

run_step("listing by label" "${CMAKE_CTEST_COMMAND}" -N -L discovered --test-dir "${BUILD}")
expect("the label" "${step_output}" "Total Tests: 7\n")

execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" -j 8
  OUTPUT_VARIABLE all ERROR_VARIABLE all RESULT_VARIABLE result)
if(result EQUAL 0)
  message(FATAL_ERROR "ctest passed although two tests fail:\n${all}")
endif()
foreach(passing adds "twin#0" "twin#1" waits)
  expect("${passing}" "${all}" " ${passing} \\.+ +Passed")
endforeach()
foreach(failing breaks fails_then_skips)
  expect("${failing}" "${all}" " ${failing} \\.+\\*\\*\\*Failed")
endforeach()
expect("not_here" "${all}" " not_here \\.+\\*\\*\\*Skipped")
expect("whole_program_waits" "${all}" " whole_program_waits \\.+ +Passed")
expect("the summary" "${all}" "75% tests passed, 2 tests failed out of 8")

run_step("one test by name" "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" -R "^twin#1$"
  --output-on-failure)
expect("-R" "${step_output}" "100% tests passed, 0 tests failed out of 1\n")
expect("-R" "${step_output}" " twin#1 \\.+ +Passed")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env DISCOVERY_SLOW=1
    "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" -R "waits$" --timeout 2 -j 2
    --output-on-failure
  OUTPUT_VARIABLE slow ERROR_VARIABLE slow RESULT_VARIABLE result)
foreach(name waits whole_program_waits)
  expect("--timeout" "${slow}" " ${name} \\.+\\*\\*\\*Timeout")
endforeach()
# Each test's log, from ctest's own record of the run.
file(READ "${BUILD}/Testing/Temporary/LastTest.log" log)
string(REGEX MATCHALL "====== RUN TEST\\(waits\\): test N° [0-9]+\\|\nwaits: before the long sleep\n"
  kept "${log}")
list(LENGTH kept count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the output before the time limit is not in ctest's log of both tests:\n${log}")
endif()
