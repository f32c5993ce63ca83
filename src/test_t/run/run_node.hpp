// Running one test, the step that every runner shares: the sequential run,
// the selective runs and each worker of a parallel run.
#ifndef TEST_T_RUN_NODE_HPP
#define TEST_T_RUN_NODE_HPP

#include "test_t_core.h"

#include <cstddef>

namespace test_t_internal {

struct planned_test;

// The worker index of a test that no worker of a parallel run runs.
inline constexpr std::size_t sequential_runner = static_cast<std::size_t>(-1);

// Runs `node` as the calling thread's current test: `planned` (may be null)
// says which test of the plan it is. The start line and the verdict are the
// sequential run's (begin_execute_func, end_execute_func) or, for `worker`
// of a parallel run, the parallel ones. The current test is given up when
// the test ends, also when its body ends the thread.
void run_one(const func_t &node, const planned_test *planned, std::size_t worker);

// A test outside any plan, in the sequential run's form.
inline void run_node(const func_t &node) {
    run_one(node, nullptr, sequential_runner);
}

} // namespace test_t_internal

#endif
