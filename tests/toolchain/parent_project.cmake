# A parent project that adds test_t with add_subdirectory keeps its build:
# no build type forced into its cache, its own flags on its program, no test,
# program or install rule of test_t's unless it asks with TEST_T_INSTALL.
#   cmake -DSOURCE=<parent project> -DBUILD=<folder> -DTEST_T_SOURCE=<repo>
#         <settings> -P parent_project.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${BUILD}")
run_step("configuring ${SOURCE}" "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}"
  -G "${GENERATOR}" "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
  "-DCMAKE_C_FLAGS=${FLAGS} -DPARENT_FLAG" "-DCMAKE_CXX_FLAGS=${FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}"
  "-DTEST_T_SOURCE=${TEST_T_SOURCE}")

file(STRINGS "${BUILD}/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type MATCHES "^CMAKE_BUILD_TYPE:[A-Z]+=$")
  message(FATAL_ERROR "the parent's build type changed: ${build_type}")
endif()

build_project("${BUILD}")
expect_test_count("${BUILD}" 1)
run_step("the parent's program" "${CMAKE_CTEST_COMMAND}" --test-dir "${BUILD}" --output-on-failure)

# The parent's install installs its own program alone, then with
# TEST_T_INSTALL test_t's package too.
set(prefix "${BUILD}/prefix")
run_step("installing the parent" "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}")
file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
if(NOT installed STREQUAL "bin/app")
  message(FATAL_ERROR "the parent's install holds more than its program: ${installed}")
endif()
run_step("asking for test_t's install" "${CMAKE_COMMAND}" -DTEST_T_INSTALL=ON "${BUILD}")
run_step("installing the parent with test_t" "${CMAKE_COMMAND}" --install "${BUILD}"
  --prefix "${prefix}")
file(GLOB_RECURSE package RELATIVE "${prefix}" "${prefix}/*/test_t-config.cmake")
if(NOT package OR NOT EXISTS "${prefix}/include/test_t/test_t.h")
  message(FATAL_ERROR "TEST_T_INSTALL=ON installed no test_t package into ${prefix}")
endif()
