// --verdict-status=N: the process's exit status is the run's verdict, judged
// by the framework itself, so that ctest can run a test program directly
// (no driver process per test) and still never read a failure as a pass.
// The process splits in two before its first run: the child runs the tests
// with the program's standard streams, as it would have alone, and hands its
// verdict to the parent through a pipe; the parent waits and ends with 0
// when the run passed, N when its one test skipped without failing, the
// child's signal when it died of one, and a status that is not 0 otherwise:
// a failed test or check, a run that did not end (exit() or _exit() in a
// test, a main that ran no test), a main that returned other than 0.
#ifndef TEST_T_SUPERVISED_RUN_HPP
#define TEST_T_SUPERVISED_RUN_HPP

namespace test_t_internal {

// Returns in the child, or in the one process when it cannot split (a line
// on standard error says so) or has run tests before; the parent never
// returns.
void run_under_supervision(int skip_status);

} // namespace test_t_internal

#endif
