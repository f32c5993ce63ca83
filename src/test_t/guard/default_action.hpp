// Taking a signal only where the program left its default action.
#ifndef TEST_T_GUARD_DEFAULT_ACTION_HPP
#define TEST_T_GUARD_DEFAULT_ACTION_HPP

#include <csignal>
#include <cstddef>

namespace test_t_internal::guard {

// Installs `handler` for `number` with `flags` and `mask` when the signal's
// action is the default one; a handler of the program's, or an ignored
// signal, stays. True when the handler was installed.
inline bool take_if_default(int number, void (*handler)(int), int flags, const sigset_t &mask) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0)
        return false;
    bool is_default = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
    if (!is_default)
        return false;
    struct sigaction ours {};
    ours.sa_handler = handler;
    ours.sa_flags = flags;
    ours.sa_mask = mask;
    return sigaction(number, &ours, nullptr) == 0;
}

// Takes each signal of `numbers` left at its default action; while the
// handler runs, all of them are held back.
template <std::size_t N>
void take_each_if_default(const int (&numbers)[N], void (*handler)(int), int flags) {
    sigset_t during;
    sigemptyset(&during);
    for (int number : numbers)
        sigaddset(&during, number);
    for (int number : numbers)
        take_if_default(number, handler, flags, during);
}

} // namespace test_t_internal::guard

#endif
