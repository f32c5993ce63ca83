// The verdict file: what a driver such as ctest's needs to judge a run, in a
// file of its own rather than in the report, where a test's own output could
// imitate it. TEST_T_VERDICT_FILE names it. The first run (or list) of the
// process takes the name and removes it from the environment, so that the
// programs a test starts never see it; only that process writes the file.
//
// At the end of each run the file is rewritten whole:
//     test_t verdict
//     status S    test_t_status() then
//     tests N     tests that ran in the process
//     failed N    of them, those that failed
//     skipped N   those that skipped without failing
// A list (--list) writes "test_t list" and then the ids, one a line. A run
// that does not end (a crash, exit() in a test, a time limit, a signal)
// leaves no verdict.
#ifndef TEST_T_VERDICT_FILE_HPP
#define TEST_T_VERDICT_FILE_HPP

#include "run_plan.hpp"

namespace test_t_internal::verdict_file {

// Told by the status when a run starts and when its summary is written.
void run_started();
void run_finished(int status);
void list_written(const run_plan &plan);

// True until the process's first run or list.
bool no_run_yet();
// The verdict goes to descriptor `fd` instead (a supervising parent's
// pipe), whatever the environment says.
void send_to(int fd);

} // namespace test_t_internal::verdict_file

#endif
