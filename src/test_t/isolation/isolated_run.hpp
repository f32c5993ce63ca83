// Isolation: each test of a run in a child process forked from the thread
// that runs it, which waits for it. The child reports as the test would in
// place (same lines, same streams, same records for the listeners); a child
// that dies, exits or outlives the time limit fails its test with one line
// that says how, and the run goes on.
#ifndef TEST_T_ISOLATION_ISOLATED_RUN_HPP
#define TEST_T_ISOLATION_ISOLATED_RUN_HPP

#include "test_t_core.h"

#include <cstdint>

namespace test_t_internal::isolation {

// While one lives (around a run), tests run isolated when `on` is set;
// `limit_ns` is the time limit of each (0: none).
class run_scope {
  public:
    run_scope(bool on, std::int64_t limit_ns);
    ~run_scope();
    run_scope(const run_scope &) = delete;
    run_scope &operator=(const run_scope &) = delete;
};

// True while tests run isolated.
bool isolating();

// Runs `test` in a child process and waits for it, the test recorded as
// running (and supervised) on the calling thread.
void run_isolated(const func_t &test);

// The child's side: runs the body and tells the runner through `pipe_out`;
// never returns.
[[noreturn]] void run_in_child(const func_t &test, int pipe_out);

} // namespace test_t_internal::isolation

#endif
