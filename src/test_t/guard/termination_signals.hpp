// The signals by which a run is stopped from outside: SIGTERM (a CI's or a
// build tool's time limit, timeout(1)), SIGINT (Ctrl-C), SIGHUP (a closed
// terminal), SIGQUIT.
#ifndef TEST_T_GUARD_TERMINATION_SIGNALS_HPP
#define TEST_T_GUARD_TERMINATION_SIGNALS_HPP

namespace test_t_internal::guard {

// Takes each of them whose action is still the default one.
void take_termination_signals();

// Ends the run when one of them has arrived; called by the watch, which does
// the work that the handler hands over to it.
void end_if_terminated();

// At the program's end, once the watch has stopped: gives each signal taken
// its default action back, so that one that comes now ends the process as it
// would without the framework, and ends the process by one that came before
// and that the watch has not acted on yet. Without it, the program's exit
// could win the race against the watch and end with the program's status.
void hand_back_termination_signals();

// Ends the run by the termination signal that waited for a write
// (finishing_writes.hpp), now complete.
[[noreturn]] void end_after_waiting();

} // namespace test_t_internal::guard

#endif
