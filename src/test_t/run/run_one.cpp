#include "run_node.hpp"

#include "parallel_state.hpp"
#include "report_line.hpp"
#include "run_control.hpp"
#include "test_timings.hpp"
#include "run_plan.hpp"
#include "run_state.hpp"
#include "guard/guard.hpp"
#include "runner_thread.hpp"

#include <ctime>

namespace test_t_internal {

namespace {

// The calling thread's current test, taken and given back side by side:
// whatever ends the test (its return, an exception, the end of its thread)
// gives it back.
class current_test_scope {
  public:
    current_test_scope(const planned_test *planned, bool parallel) : parallel_(parallel) {
        planned_test_running = planned;
        if (parallel_ && planned != nullptr)
            this_test_position = planned->position;
    }
    ~current_test_scope() {
        planned_test_running = nullptr;
        if (parallel_)
            this_test_position = no_test;
    }
    current_test_scope(const current_test_scope &) = delete;
    current_test_scope &operator=(const current_test_scope &) = delete;

  private:
    bool parallel_;
};

void start(const char *description, timespec &at, std::size_t worker) {
    if (worker == sequential_runner)
        begin_execute_func(description, &at);
    else
        begin_execute_func_parallel(description, &at, worker);
}

void end(const char *description, timespec at, std::size_t worker) {
    if (worker == sequential_runner)
        end_execute_func(description, at);
    else
        end_execute_func_parallel(description, at, worker);
}

} // namespace

void run_one(const func_t &node, const planned_test *planned, std::size_t worker) {
    if (!run_control::may_start(planned))
        return;
    current_test_scope current(planned, worker != sequential_runner);
    run_control::held_test held;
    timespec at{};
    start(node.description, at, worker);
    // When the body ends its thread, the test's verdict comes on the way
    // out, and a new thread takes over the runner's share.
    settle_if_thread_ends([&] { run_test_body(node); }, [&] { end(node.description, at, worker); });
    end(node.description, at, worker);
    if (planned != nullptr) {
        timespec ended = now();
        test_timings::note(*planned, (ended.tv_sec - at.tv_sec) * 1000000000LL +
                                         (ended.tv_nsec - at.tv_nsec));
    }
}

} // namespace test_t_internal
