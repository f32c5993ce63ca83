# Steps shared by the scripts that build other projects against test_t.
# They read the settings of the build under test: GENERATOR, BUILD_TYPE,
# C_COMPILER, CXX_COMPILER and FLAGS (compile and link flags, such as a
# sanitizer's, separated by blanks).

# run_step(<what> <command> [arguments...]): runs the command and stops the
# script with its output unless it succeeds; the output is left in
# step_output.
function(run_step what)
  execute_process(COMMAND ${ARGN}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  set(step_output "${output}" PARENT_SCOPE)
endfunction()

# expect(<what> <text> <regex>): stops the script, naming what was checked,
# unless the text matches.
function(expect what text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in\n${text}")
  endif()
endfunction()

# configure_project(<source> <build> [cache settings...])
function(configure_project source build)
  run_step("configuring ${source}" "${CMAKE_COMMAND}" -S "${source}" -B "${build}"
    -G "${GENERATOR}"
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
    "-DCMAKE_C_COMPILER=${C_COMPILER}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_C_FLAGS=${FLAGS}"
    "-DCMAKE_CXX_FLAGS=${FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}"
    ${ARGN})
endfunction()

function(build_project build)
  run_step("building ${build}" "${CMAKE_COMMAND}" --build "${build}" -j 2)
endfunction()

# expect_test_count(<build> <n>): the project registers exactly n tests.
function(expect_test_count build count)
  run_step("listing the tests of ${build}" "${CMAKE_CTEST_COMMAND}" -N --test-dir "${build}")
  if(NOT step_output MATCHES "Total Tests: ${count}\n")
    message(FATAL_ERROR "expected ${count} tests in ${build}:\n${step_output}")
  endif()
endfunction()

# expect_internal_header_hidden(<build>): the consumer's target that includes
# one of test_t's internal headers does not find it.
function(expect_internal_header_hidden build)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --target internal_header
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  if(result EQUAL 0 OR NOT output MATCHES
      "parallel_state\\.hpp'?: No such file|'parallel_state\\.hpp' file not found")
    message(FATAL_ERROR "an internal header of test_t reached the consumer (${result}):\n${output}")
  endif()
endfunction()
