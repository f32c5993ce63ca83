# The installed package carries the project's version: find_package takes
# any 1.x (the find_package consumer asks for 1.0) and refuses 2.0.
#   cmake -DSOURCE=<find_package consumer> -DBUILD=<folder> -DPREFIX=<install prefix>
#         <settings> -P package_version.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(GLOB version_file "${PREFIX}/*/cmake/test_t/test_t-config-version.cmake"
  "${PREFIX}/*/*/cmake/test_t/test_t-config-version.cmake")
if(NOT version_file)
  message(FATAL_ERROR "no test_t-config-version.cmake in ${PREFIX}")
endif()

file(REMOVE_RECURSE "${BUILD}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BUILD}" -G "${GENERATOR}"
    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_PREFIX_PATH=${PREFIX}" -DCONSUMER_TEST_T_VERSION=2.0
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result EQUAL 0 OR NOT output MATCHES "test_t-config\\.cmake, version: 1\\.0\\.0")
  message(FATAL_ERROR "find_package(test_t 2.0) did not refuse version 1.0.0 (${result}):\n${output}")
endif()
