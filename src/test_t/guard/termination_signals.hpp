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

} // namespace test_t_internal::guard

#endif
