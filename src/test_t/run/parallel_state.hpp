// What the parts of a parallel run share beyond the public globals.
#ifndef TEST_T_PARALLEL_STATE_HPP
#define TEST_T_PARALLEL_STATE_HPP

#include "run_plan.hpp"
#include "test_t.h"

#include <atomic>
#include <pthread.h>

namespace test_t_internal {

inline constexpr size_t log_name_size = 256;

// Place of current_fn in the run's plan, and the plan's length; guarded by
// mut_current_test like current_fn.
extern size_t next_position;
extern size_t planned_count;

// Hands out the next test of the plan: a few reads and writes under
// mut_current_test. False once every test has been handed out.
// A test that runs alone waits for the tests before it to end, and holds
// the hand-out back while it runs.
bool take_next_test(const planned_test *&test);
// The worker has ended `test`.
void test_done(const planned_test &test);

// The progress bar's pauses between frames last until the hand-out ends:
// hand_out_starts() before a run's threads start, hand_out_ended() once the
// last test has been handed out.
void hand_out_starts();
void hand_out_ended();

// True while a frame of the progress bar is out without its line end (set and
// cleared under stdout's lock): a merge after an abnormal end then ends that
// line first, and otherwise adds no empty line.
extern std::atomic<bool> bar_line_open;

// Frees the tables of a parallel run and forgets them.
void release_parallel_tables();

} // namespace test_t_internal

#endif
