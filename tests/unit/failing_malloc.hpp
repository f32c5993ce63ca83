// A malloc that can be told to fail, for a test binary linked with
// -Wl,--wrap=malloc,--wrap=calloc,--wrap=free: every allocation and free of
// the code under test passes through the counters below while a watch is
// running.
#ifndef TEST_T_TESTS_FAILING_MALLOC_HPP
#define TEST_T_TESTS_FAILING_MALLOC_HPP

#include <cstddef>

namespace failing_malloc {

struct tally {
    std::size_t mallocs = 0; // granted allocations
    std::size_t frees = 0;   // of non-null blocks
    bool refused = false;    // the failure asked for came to pass
};

inline constexpr std::size_t none = static_cast<std::size_t>(-1);

namespace detail {
void start(std::size_t refuse_at);
tally stop();
} // namespace detail

// Watches the calls made by `action`; when `refuse_at` is not none, the
// allocation of that ordinal (0 for the first) returns null.
template <class Action> tally watch(std::size_t refuse_at, Action action) {
    detail::start(refuse_at);
    action();
    return detail::stop();
}

} // namespace failing_malloc

#endif
