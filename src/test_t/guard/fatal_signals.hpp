// The signals by which a broken test body dies: SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT.
#ifndef TEST_T_GUARD_FATAL_SIGNALS_HPP
#define TEST_T_GUARD_FATAL_SIGNALS_HPP

namespace test_t_internal::guard {

// Takes each of them whose action is still the default one: a handler that
// the program installed, or an ignored signal, stays as it is.
void take_fatal_signals();

// Gives the calling thread an alternate signal stack, unless it has one,
// until it ends: the handler of a stack overflow needs a stack to run on.
void give_alternate_stack();

} // namespace test_t_internal::guard

#endif
