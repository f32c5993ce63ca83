# Builds examples/meson, which takes test_t in as a meson subproject through
# its wrap file (the repository stands in for the wrap's download), and runs
# its tests with meson: they pass, and a failing test fails `meson test`.
#   cmake -DEXAMPLE=<examples/meson> -DTEST_T_SOURCE=<repository> -DWORK=<folder>
#         -DC_COMPILER=<cc> -DCXX_COMPILER=<c++> -P meson_example.cmake
include("${CMAKE_CURRENT_LIST_DIR}/steps.cmake")

find_program(MESON meson)
find_program(NINJA ninja)
if(NOT MESON OR NOT NINJA)
  # The test's SKIP_REGULAR_EXPRESSION.
  message("SKIPPED: meson or ninja is missing; `make deps` installs them "
    "(Debian packages meson and ninja-build)")
  return()
endif()

# A copy of the example, as a user's project: the wrap file names the
# subproject's folder, which here is the repository itself.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${EXAMPLE}/" DESTINATION "${WORK}/project")
file(CREATE_LINK "${TEST_T_SOURCE}" "${WORK}/project/subprojects/test_t" SYMBOLIC)

set(ENV{CC} "${C_COMPILER}")
set(ENV{CXX} "${CXX_COMPILER}")
set(build "${WORK}/build")
run_step("meson setup" "${MESON}" setup "${build}" "${WORK}/project")
if(NOT step_output MATCHES "Subproject test_t[^\n]*: YES|test_t: YES")
  message(FATAL_ERROR "meson did not take test_t as a subproject:\n${step_output}")
endif()
run_step("meson compile" "${MESON}" compile -C "${build}" -j 4)
run_step("meson test" "${MESON}" test -C "${build}" --print-errorlogs)
if(NOT step_output MATCHES "\nOk: +1 *\n")
  message(FATAL_ERROR "meson test did not pass the example's test:\n${step_output}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env EXAMPLE_FAIL=1
    "${MESON}" test -C "${build}" --print-errorlogs
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result EQUAL 0 OR NOT output MATCHES "\nFail: +1 *\n")
  message(FATAL_ERROR "a failing test did not fail meson test (${result}):\n${output}")
endif()
