# Builds a consumer project of test_t as a C and C++ project or a C-only one and runs
# its tests: one test_t_add_test registration per language, each must pass,
# and no test of test_t's own may come along.
#   cmake -DSOURCE=<consumer> -DBUILD=<folder> -DC_ONLY=<ON|OFF>
#         [-DTEST_T_SOURCE=<repo>] [-DPREFIX=<install prefix>] <settings>
#         -P build_consumer.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${BUILD}")
configure_project("${SOURCE}" "${BUILD}" "-DCONSUMER_C_ONLY=${C_ONLY}"
  "-DTEST_T_SOURCE=${TEST_T_SOURCE}" "-DCMAKE_PREFIX_PATH=${PREFIX}")
build_project("${BUILD}")
if(C_ONLY)
  expect_test_count("${BUILD}" 1)
else()
  expect_test_count("${BUILD}" 2)
endif()
expect_internal_header_hidden("${BUILD}")
run_step("the consumer's tests" "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" --output-on-failure)
