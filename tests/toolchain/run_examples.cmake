# Builds examples/ against the installed test_t and runs its tests: they pass
# as shipped, and with the deliberately failing test turned on ctest reports
# that one failure. The installed test_t_junit reads an example's report.
#   cmake -DEXAMPLES=<examples folder> -DBUILD=<folder> -DPREFIX=<install prefix>
#         <settings> -P run_examples.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${BUILD}")
configure_project("${EXAMPLES}" "${BUILD}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
  -DEXAMPLES_WITH_FAILURE=OFF)
build_project("${BUILD}")
expect_test_count("${BUILD}" 4)
run_step("the examples' tests" "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" --output-on-failure)

execute_process(COMMAND "${BUILD}/ring_buffer_test" -u
  COMMAND "${PREFIX}/bin/test_t_junit" ring_buffer
  OUTPUT_VARIABLE document ERROR_VARIABLE errors RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0"
    OR NOT document MATCHES "<testsuite name=\"ring_buffer\" tests=\"5\" failures=\"0\"")
  message(FATAL_ERROR "the installed test_t_junit (${results}):\n${errors}\n${document}")
endif()

configure_project("${EXAMPLES}" "${BUILD}" -DEXAMPLES_WITH_FAILURE=ON)
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" --output-on-failure
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result EQUAL 0)
  message(FATAL_ERROR "the examples passed with their failing test turned on:\n${output}")
endif()
foreach(expected "tests passed, 1 tests failed out of 4"
    "The following tests FAILED:\n[^\n]*ring_buffer \\(Failed\\)"
    "ring_buffer_test reports 1 failed tests")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "expected '${expected}' from the examples' ctest:\n${output}")
  endif()
endforeach()
