// The child processes that run isolated tests, as the guard sees them. The
// runner's abnormal end stops them (each runs in a process group of its
// own, which a terminal's ^C does not reach); inside a child, an abnormal
// end first writes out what the test reported so far.
#ifndef TEST_T_GUARD_CHILD_PROCESSES_HPP
#define TEST_T_GUARD_CHILD_PROCESSES_HPP

#include <sys/types.h>

namespace test_t_internal::guard {

// The runner supervises the child `group` (its process group's id) until
// child_gone(group). At most a few hundred at once; beyond that a child is
// not stopped by an abnormal end of the runner, only by its own end.
void child_started(pid_t group);
void child_gone(pid_t group);

// Sends SIGKILL to every supervised child's group. Signal-safe.
void stop_children();

// The process that fork made to run one test calls this first.
void now_isolated_child();

// True in that process (not in one that it forked in turn: a death test's).
// Signal-safe.
bool in_isolated_child();

// Writes out what the isolated child's report streams hold (standard output,
// and its log in an ordered parallel run), waiting for their locks a short
// while at most. Signal-safe in the sense of abnormal_end.hpp.
void flush_child_report();

} // namespace test_t_internal::guard

#endif
