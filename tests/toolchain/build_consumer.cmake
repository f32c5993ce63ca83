# Builds a consumer project that takes test_t into its own tree and runs its
# tests: both are test_t_add_test registrations that must pass, and no test
# of test_t's own may come along.
#   cmake -DSOURCE=<consumer> -DBUILD=<folder> -DTEST_T_SOURCE=<repo> <settings> -P build_consumer.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${BUILD}")
configure_project("${SOURCE}" "${BUILD}" "-DTEST_T_SOURCE=${TEST_T_SOURCE}")
build_project("${BUILD}")
expect_test_count("${BUILD}" 2)
expect_internal_header_hidden("${BUILD}")
run_step("the consumer's tests" "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" --output-on-failure)
