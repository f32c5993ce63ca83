# The README's install recipe: a build of the library alone, configured so
# that GoogleTest cannot be found, builds no program or test of ours.
#   cmake -DSOURCE=<repo> -DBUILD=<folder> <settings> -P library_only_build.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${BUILD}")
configure_project("${SOURCE}" "${BUILD}" -DTEST_T_BUILD_TESTS=OFF
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_INSTALL_PREFIX=/usr)
build_project("${BUILD}")
if(NOT EXISTS "${BUILD}/src/libtest_t.a" OR EXISTS "${BUILD}/is_good")
  message(FATAL_ERROR "the library-only build did not build the library alone")
endif()
expect_test_count("${BUILD}" 0)
