# Runs the CTest driver of test_t_add_test on the verdict fixtures and checks,
# case by case, its exit status, the reason it gives and that the program's
# output is passed on.
#   cmake -DDRIVER=<test_t_run_test.cmake> -DPASS=<program> -DFAIL=<program>
#         -DCRASH=<program> -DSILENT=<program> -DEXIT_EARLY=<program> -DEXIT_3=<program>
#         -DOUTSIDE=<program> -DWORK=<folder> -P run_test_verdicts.cmake

set(problems "")

# expect(<0|1> <regex the driver's output must match> <program> [arguments...])
function(expect status pattern program)
  set(definitions "")
  set(count 0)
  foreach(argument IN LISTS ARGN)
    list(APPEND definitions "-DTEST_T_ARG${count}=${argument}")
    math(EXPR count "${count} + 1")
  endforeach()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DTEST_T_PROGRAM=${program}" ${definitions}
      "-DTEST_T_ARGC=${count}" -P "${DRIVER}"
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  get_filename_component(name "${program}" NAME)
  set(label "${name} ${ARGN}")
  if(status EQUAL 0 AND NOT result EQUAL 0)
    list(APPEND problems "${label}: failed (${result}), expected to pass")
  elseif(NOT status EQUAL 0 AND result EQUAL 0)
    list(APPEND problems "${label}: passed, expected to fail")
  endif()
  if(NOT output MATCHES "${pattern}")
    list(APPEND problems "${label}: output does not match '${pattern}':\n${output}")
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${WORK}")

# Passing reports, whatever the run's options; the report is echoed.
expect(0 "===== PASS 2 tests\n" "${PASS}" -u)
expect(0 "\\(-?[0-9]+ ns\\)" "${PASS}" -u -t ns)
expect(0 "tests ran on 2 threads" "${PASS}" -p 2 -o -r -u)
# The failed-total line, plain, coloured and after an ordered parallel run.
expect(1 "\n1 FAILED TESTS \n.*reports 1 failed tests" "${FAIL}" -u)
expect(1 "reports 1 failed tests" "${FAIL}")
expect(1 "reports 1 failed tests" "${FAIL}" -p 2 -o -r -u)
# No verdict to read.
expect(1 "====== RUN TEST\\(dies\\).*ended abnormally" "${CRASH}" -u)
expect(1 "printed nothing" "${SILENT}")
expect(1 "invalid argument\n.*rejected its command line" "${PASS}" -u -p 0)
# A program that returns 0 although its report is incomplete or failed.
expect(1 "1 test failed from TEST_exits____1 \n.*ended before its summary"
  "${EXIT_EARLY}" -u)
expect(1 "2 expectations failed outside any test\n.*reports 2 expectations failed outside"
  "${OUTSIDE}" -u -p 1 -r)
expect(1 "===== PASS 2 tests\n.*could not write all of its report" "${PASS}" -u -p 2 -r -s /dev/full)
# A whole passing report, but an exit status that says otherwise.
expect(1 "===== PASS 1 tests\n.*exited with status 3" "${EXIT_3}" -u)

file(GLOB leftovers "${WORK}/log_*")
if(leftovers)
  list(APPEND problems "log files left behind: ${leftovers}")
endif()

if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
