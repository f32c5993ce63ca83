# Builds examples/meson, which takes test_t in as a meson subproject through
# its wrap file (the repository stands in for the wrap's download), and runs
# its tests with meson, as one test judged by its exit status, as TAP
# (protocol 'tap', --format=tap) and as a GoogleTest program (protocol
# 'gtest', which reads the JUnit file of --gtest_output), where meson
# reports each test: they pass, a skip shows as a skip, and a failing test
# fails `meson test`. prove takes the same TAP stream.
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
if(NOT step_output MATCHES "\nOk: +3 *\n")
  message(FATAL_ERROR "meson test did not pass the example's tests:\n${step_output}")
endif()

# Each test of the TAP stream, as meson reports it.
run_step("meson test -v (tap)" "${MESON}" test -C "${build}" -v "temperature (tap)")
foreach(passing freezing_point boiling_point round_trip absolute_zero)
  expect("meson's TAP" "${step_output}" "- ${passing} +OK")
endforeach()
foreach(skipped kelvin_scale deliberate_failure)
  expect("meson's TAP" "${step_output}" "- ${skipped} +SKIP")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env EXAMPLE_FAIL=1
    "${MESON}" test -C "${build}" -v
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(result EQUAL 0)
  message(FATAL_ERROR "a failing test did not fail meson test:\n${output}")
endif()
expect("a failing test" "${output}" "\nFail: +3 *\n")
expect("a failing test in TAP" "${output}" "- deliberate_failure +FAIL")
expect("a failing test in TAP" "${output}" "- kelvin_scale +SKIP")
# meson's own JUnit log holds each test of the GoogleTest protocol's run.
file(READ "${build}/meson-logs/testlog.junit.xml" junit)
expect("meson's JUnit log" "${junit}"
  "<testsuite name=\"[^\"]*temperature \\(gtest\\)[^\"]*\" tests=\"6\" failures=\"1\" errors=\"0\" skipped=\"1\"")
expect("meson's JUnit log" "${junit}" "<testcase name=\"deliberate_failure\"[^>]*>[ \n]*<failure")
expect("meson's JUnit log" "${junit}" "<testcase name=\"kelvin_scale\"[^>]*>[ \n]*<skipped")

# prove reads the TAP stream of the program itself.
find_program(PROVE prove)
if(PROVE)
  set(program "${build}/temperature_test")
  run_step("prove" "${PROVE}" --exec env "${program}" :: --format=tap)
  expect("prove" "${step_output}" "Files=1, Tests=6,")
  expect("prove" "${step_output}" "Result: PASS")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env EXAMPLE_FAIL=1
      "${PROVE}" --exec env "${program}" :: --format=tap
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(result EQUAL 0)
    message(FATAL_ERROR "prove passed a failing TAP stream:\n${output}")
  endif()
  expect("prove" "${output}" "Failed test: +6\n")
  expect("prove" "${output}" "Result: FAIL")
else()
  message(FATAL_ERROR "prove is missing; `make deps` installs it (Debian package perl)")
endif()
