# Installs the library, the main of test_t::main, the headers, the report
# converter test_t_junit and a CMake package: a consumer writes
# find_package(test_t REQUIRED), links test_t::test_t (and test_t::main when
# its test files have no main) and may run test_t::test_t_junit.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS test_t test_t_main test_t_junit EXPORT test_tTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/test_t)
install(FILES ${TEST_T_PUBLIC_HEADERS} ${TEST_T_PUBLIC_CXX_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/test_t)
install(EXPORT test_tTargets NAMESPACE test_t:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/test_t)

# find_package(test_t 1.0) takes any 1.x.
configure_package_config_file(cmake/test_t-config.cmake.in
  "${PROJECT_BINARY_DIR}/test_t-config.cmake"
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/test_t)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/test_t-config-version.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/test_t-config.cmake"
  "${PROJECT_BINARY_DIR}/test_t-config-version.cmake"
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/test_t)

# The CTest helper and its driver, found by the package's configuration.
install(FILES cmake/test_t_add_test.cmake cmake/test_t_run_test.sh cmake/test_t_discover.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/test_t)

install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(cmake/test_t_pkg_config.cmake)
