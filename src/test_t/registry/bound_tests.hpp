// Tests that carry data of their own: the instances of a parameterized or
// typed test, and tests that are registered disabled.
#ifndef TEST_T_BOUND_TESTS_HPP
#define TEST_T_BOUND_TESTS_HPP

#include "test_t_core.h"

namespace test_t_internal {

// The registry node of a bound test, its data behind it in the same block.
struct bound_test {
    func_t node;
    void (*run)(void *);
    void *context;
    // The body's function name for the blocks that name it without knowing
    // it (an exception that left the body); null: read from the description.
    const char *function;
    unsigned flags;
};

// The bound test that `node` is, null for a plain test.
const bound_test *bound_of(const func_t &node);

// Whether the test was registered disabled.
inline bool is_disabled(const func_t &node) {
    const bound_test *bound = bound_of(node);
    return bound != nullptr && (bound->flags & TEST_T_TEST_DISABLED) != 0;
}

// Calls the hooks that test_t_after_tests was given, once each, and forgets
// them: the runners call it after their last test, before the summary.
void run_after_tests_hooks();

} // namespace test_t_internal

#endif
