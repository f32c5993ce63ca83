// Ending the run abnormally: a crash, a termination signal, exit() inside a
// test body, a time limit. Whatever the cause, the report written so far must
// reach the user and say where the run stopped.
#ifndef TEST_T_GUARD_ABNORMAL_END_HPP
#define TEST_T_GUARD_ABNORMAL_END_HPP

#include "message.hpp"

namespace test_t_internal::guard {

// How the process ends once the report is safe.
struct ending {
    // The signal that ends the process, with its default action; 0 to end
    // with `status` instead.
    int signal;
    int status;
};

// Ends the run now, from any thread, in a signal handler too:
// 1. flushes standard output and the per-thread logs (a stream whose lock is
//    held past a deadline of two seconds is flushed without it),
// 2. writes `line` on standard error,
// 3. in an ordered parallel run, copies what each log holds onto standard
//    output (and into the save file of -s), in the order of the final
//    merge, and names the kept logs and
//    their folder on standard error (they are never removed then),
// 4. ends the process as `how` says, without running exit handlers, so that
//    nothing is released while other threads still run tests.
// The first thread to call it does this; a later caller waits for the end.
// In a process forked from the run's own, none of it happens: it only ends.
[[noreturn]] void end_run_abnormally(const message &line, ending how);

// True once some thread has begun to end the run abnormally.
bool ending_abnormally();

// True in a process that fork() made from the run's own (the framework's
// bookkeeping there belongs to the parent).
bool in_forked_child();

// Remembers the process that runs the tests; called when the guard is armed.
void remember_run_process();

} // namespace test_t_internal::guard

#endif
