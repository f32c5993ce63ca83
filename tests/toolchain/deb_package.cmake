# `cpack -G DEB` in the library-only build makes libtest-t-dev; its contents
# are checked with dpkg-deb, and a consumer builds against them unpacked into
# a scratch root.
#   cmake -DBUILD=<library-only build> -DCONSUMER=<find_package consumer>
#         -DWORK=<folder> -DVERSION=<project version> <settings> -P deb_package.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

find_program(DPKG_DEB dpkg-deb)
get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
find_program(CPACK cpack HINTS "${cmake_bin}")
if(NOT DPKG_DEB OR NOT CPACK)
  # The test's SKIP_REGULAR_EXPRESSION.
  message("SKIPPED: cpack or dpkg-deb is missing (Debian packages cmake and dpkg)")
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
run_step("cpack -G DEB" "${CPACK}" -G DEB -B "${WORK}" --config "${BUILD}/CPackConfig.cmake")
file(GLOB package "${WORK}/libtest-t-dev_${VERSION}_*.deb")
if(NOT package)
  message(FATAL_ERROR "cpack made no libtest-t-dev_${VERSION}_*.deb:\n${step_output}")
endif()

run_step("dpkg-deb -f" "${DPKG_DEB}" -f "${package}" Package Version)
if(NOT step_output STREQUAL "Package: libtest-t-dev\nVersion: ${VERSION}\n")
  message(FATAL_ERROR "the package's control fields:\n${step_output}")
endif()
run_step("dpkg-deb -c" "${DPKG_DEB}" -c "${package}")
foreach(file "/usr/include/test_t/test_t.h" "/usr/include/test_t/set_theoric_t.h"
    "/usr/lib/[^\n]*libtest_t\\.a" "/usr/lib/[^\n]*libtest_t_main\\.a"
    "/usr/lib/[^\n]*/cmake/test_t/test_t-config-version\\.cmake"
    "/usr/lib/[^\n]*/pkgconfig/test_t\\.pc" "/usr/lib/[^\n]*/pkgconfig/test_t_main\\.pc"
    "/usr/bin/test_t_junit")
  if(NOT step_output MATCHES "\\.${file}\n")
    message(FATAL_ERROR "the package lacks ${file}:\n${step_output}")
  endif()
endforeach()

set(root "${WORK}/root")
run_step("dpkg-deb -x" "${DPKG_DEB}" -x "${package}" "${root}")
configure_project("${CONSUMER}" "${WORK}/consumer" "-DCMAKE_PREFIX_PATH=${root}/usr")
build_project("${WORK}/consumer")
expect_test_count("${WORK}/consumer" 3)
run_step("the consumer's tests" "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK}/consumer"
  --output-on-failure)
