# Installs the build under test into a prefix of its own, emptied first.
#   cmake -DBUILD=<build folder> -DPREFIX=<prefix> -P install_prefix.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

file(REMOVE_RECURSE "${PREFIX}")
run_step("installing into ${PREFIX}" "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}")
