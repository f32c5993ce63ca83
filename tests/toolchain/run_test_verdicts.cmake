# Runs the CTest driver of test_t_add_test on the verdict fixtures, and the
# programs alone with --verdict-status as test_t_discover_tests runs them,
# and checks, case by case, the exit status, the reason given and that the
# program's output is passed on.
#   cmake -DDRIVER=<test_t_run_test.sh> -DPASS=<program> -DFAIL=<program>
#         -DCRASH=<program> -DSILENT=<program> -DEXIT_EARLY=<program> -DEXIT_3=<program>
#         -DOUTSIDE=<program> -DFORGED=<program> -DSKIP=<program> -DQUIET_EXIT=<program>
#         -DWORK=<folder>
#         -P run_test_verdicts.cmake

set(problems "")

# expect(<exit status or execute_process's word for a signal> <regex the driver's output must match> <program> [arguments...])
# Arguments before the program are the driver's own; ALONE before it runs
# the program itself, with --verdict-status=77.
function(expect status pattern)
  if(ARGV2 STREQUAL "ALONE")
    list(POP_FRONT ARGN)
    set(command ${ARGN} --verdict-status=77)
  else()
    set(command /bin/sh "${DRIVER}" ${ARGN})
  endif()
  execute_process(COMMAND ${command}
    WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  set(label "${ARGN}")
  string(REPLACE "${WORK}/" "" label "${label}")
  if(NOT result STREQUAL status)
    list(APPEND problems "${label}: ended with ${result}, expected ${status}:\n${output}")
  endif()
  if(NOT output MATCHES "${pattern}")
    list(APPEND problems "${label}: output does not match '${pattern}':\n${output}")
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${WORK}")

# Passing reports, whatever the run's options; the report is echoed.
expect(0 "===== PASS 2 tests\n$" "${PASS}" -u)
expect(0 "\\(-?[0-9]+ ns\\)" "${PASS}" -u -t ns)
expect(0 "tests ran on 2 threads" "${PASS}" -p 2 -o -r -u)
# Failed tests, plain, coloured and after an ordered parallel run, from a
# main that returns 0.
expect(1 "\n1 FAILED TESTS \n.*reports 1 failed tests" "${FAIL}" -u)
expect(1 "reports 1 failed tests" "${FAIL}")
expect(1 "reports 1 failed tests" "${FAIL}" -p 2 -o -r -u)
# No verdict: the run did not end.
expect(1 "====== RUN TEST\\(dies\\).*ended before the end of its run \\(exit status 134\\)"
  "${CRASH}" -u)
expect(1 "ended before the end of its run \\(exit status 0\\)" "${SILENT}")
expect(1 "invalid argument\n.*ended before the end of its run" "${PASS}" -u -p 0)
expect(1 "1 test failed from TEST_exits____1 \n.*ended before the end of its run"
  "${EXIT_EARLY}" -u)
# A program that returns 0 although something failed outside its tests.
expect(1 "2 expectations failed outside any test\n.*failed outside its tests"
  "${OUTSIDE}" -u -p 1 -r)
expect(1 "===== PASS 2 tests\n.*failed outside its tests" "${PASS}" -u -p 2 -r -s /dev/full)
# A whole passing report, but an exit status that says otherwise.
expect(1 "===== PASS 1 tests\n.*exited with status 3" "${EXIT_3}" -u)
# What a test prints is not the verdict, whatever it looks like.
expect(1 "test_t: the test skipped\n.*reports 1 failed tests" --skip-status=77 "${FORGED}" -u)
expect(0 "\n1 FAILED TESTS \n" "${SKIP}" -u -f=prints_a_failure)
# A run of one test that skipped, when the driver is asked to say so.
expect(77 "===== SKIP" --skip-status=77 "${SKIP}" -u -f=skips)
expect(0 "===== SKIP" "${SKIP}" -u -f=skips)
expect(0 "===== PASS 2 tests\n$" --skip-status=77 "${SKIP}" -u)
expect(1 "ended before the end of its run \\(exit status 0\\)" "${QUIET_EXIT}" -u)

# The program alone judges its run in the same way.
expect(0 "===== PASS 2 tests\n$" ALONE "${PASS}" -u)
expect(0 "tests ran on 2 threads" ALONE "${PASS}" -p 2 -o -r -u)
expect(1 "\n1 FAILED TESTS \n$" ALONE "${FAIL}" -u)
expect(1 "reports|FAILED TESTS" ALONE "${FAIL}" -p 2 -o -r -u)
# The parent ends by the child's signal.
expect("Subprocess aborted" "====== RUN TEST\\(dies\\).*SIGABRT" ALONE "${CRASH}" -u)
expect(1 "ended inside TEST\\(exits\\).*ended before the end of its run \\(exit status 1\\)"
  ALONE "${EXIT_EARLY}" -u)
expect(1 "ended before the end of its run \\(exit status 0\\)" ALONE "${QUIET_EXIT}" -u)
expect(1 "failed outside its tests" ALONE "${OUTSIDE}" -u -p 1 -r)
expect(1 "failed outside its tests" ALONE "${PASS}" -u -p 2 -r -s /dev/full)
expect(3 "===== PASS 1 tests\n$" ALONE "${EXIT_3}" -u)
expect(1 "test_t: the test skipped\n" ALONE "${FORGED}" -u)
expect(0 "\n1 FAILED TESTS \n" ALONE "${SKIP}" -u -f=prints_a_failure)
expect(77 "===== SKIP" ALONE "${SKIP}" -u -f=skips)
expect(0 "===== PASS 2 tests\n$" ALONE "${SKIP}" -u)
expect(2 "--verdict-status takes an exit status from 0 to 255" ALONE "${PASS}" -u
  --verdict-status=x)

file(GLOB leftovers "${WORK}/log_*")
if(leftovers)
  list(APPEND problems "log files left behind: ${leftovers}")
endif()

if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
