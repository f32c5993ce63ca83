# `cpack -G DEB` in a build folder makes the Debian package libtest-t-dev
# from the install rules: the static library, its headers, the CMake and
# pkg-config files and test_t_junit. Configure with -DCMAKE_INSTALL_PREFIX=/usr
# so that the library lands in the distribution's multiarch folder.
set(CPACK_PACKAGE_NAME libtest-t-dev)
set(CPACK_PACKAGE_VENDOR "The test_t developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Unit-test framework for C and C++ with typed expectations and a parallel runner")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The test_t developers")
# test_t_junit's shared libraries decide the run-time dependencies; a program
# that links the static library needs the C++ compiler's runtime as well.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libstdc++-dev")
include(CPack)
