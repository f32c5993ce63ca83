// exit() called while tests run, and fork() in a test body.
#ifndef TEST_T_GUARD_EXIT_AND_FORK_HPP
#define TEST_T_GUARD_EXIT_AND_FORK_HPP

namespace test_t_internal::guard {

// Registers the exit handler and the fork hook. The exit handler runs before
// the framework's own release of the test list, which other threads may
// still be reading.
void hook_exit_and_fork();

} // namespace test_t_internal::guard

#endif
