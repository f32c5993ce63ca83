# Builds a GoogleTest-style program on test_t and registers it with CMake's
# own gtest_discover_tests: one ctest test per test, and ctest -j 8 gives
# each the verdict the program gives it, a skipped test as skipped and a
# disabled one as disabled.
#   cmake -DSOURCE=<consumer> -DBUILD=<folder> -DTEST_T_SOURCE=<repo> <settings>
#         -P gtest_discover_tests.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${BUILD}")
configure_project("${SOURCE}" "${BUILD}" "-DTEST_T_SOURCE=${TEST_T_SOURCE}")
build_project("${BUILD}")

run_step("listing the discovered tests" "${CMAKE_CTEST_COMMAND}" -N --test-dir "${BUILD}")
foreach(name Words.Joins Words.Breaks Words.Skips Words.Later Counter.StartsAtTwo test_t.alone)
  expect("the list" "${step_output}" "Test +#[0-9]+: ${name}( \\(Disabled\\))?\n")
endforeach()
expect("the list" "${step_output}" "Total Tests: 6\n")

execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" -j 8
  OUTPUT_VARIABLE all ERROR_VARIABLE all RESULT_VARIABLE result)
if(result EQUAL 0)
  message(FATAL_ERROR "ctest passed although a test fails:\n${all}")
endif()
foreach(passing Words.Joins Counter.StartsAtTwo test_t.alone)
  expect("${passing}" "${all}" " ${passing} \\.+ +Passed")
endforeach()
expect("Words.Breaks" "${all}" " Words.Breaks \\.+\\*\\*\\*Failed")
expect("Words.Skips" "${all}" " Words.Skips \\.+\\*\\*\\*Skipped")
expect("Words.Later" "${all}" " Words.Later \\.+\\*\\*\\*Not Run \\(Disabled\\)")
expect("the summary" "${all}" "tests passed, 1 tests failed out of [56]\n")
