# Builds a consumer project of test_t as a C and C++ project or a C-only one and runs
# its tests: one test_t_add_test registration per language and one for a
# test file without a main (test_t::main), each must pass, and no test of
# test_t's own may come along. The main of test_t::main takes the command
# line and exits with the run's status.
#   cmake -DSOURCE=<consumer> -DBUILD=<folder> -DC_ONLY=<ON|OFF>
#         [-DTEST_T_SOURCE=<repo>] [-DPREFIX=<install prefix>] <settings>
#         -P build_consumer.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${BUILD}")
configure_project("${SOURCE}" "${BUILD}" "-DCONSUMER_C_ONLY=${C_ONLY}"
  "-DTEST_T_SOURCE=${TEST_T_SOURCE}" "-DCMAKE_PREFIX_PATH=${PREFIX}")
build_project("${BUILD}")
if(C_ONLY)
  expect_test_count("${BUILD}" 2)
else()
  expect_test_count("${BUILD}" 3)
endif()
expect_internal_header_hidden("${BUILD}")
run_step("the consumer's tests" "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" --output-on-failure)

set(program "${BUILD}/consumer_main")
run_step("consumer_main --list" "${program}" --list)
if(NOT step_output STREQUAL "main_from_the_library\nfails_on_demand\n")
  message(FATAL_ERROR "consumer_main --list did not list its two tests:\n${step_output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env CONSUMER_FAIL=1 "${program}" -u
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 1 OR NOT output MATCHES "\n1 FAILED TESTS \n")
  message(FATAL_ERROR "consumer_main with a failing test ended with ${result}, not 1:\n${output}")
endif()
