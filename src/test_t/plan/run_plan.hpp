// The ordered list of the tests that one run runs: the registry, then the
// filter, then the shard. Built once, before the run, so that a list, a
// sequential and a parallel run mean the same tests.
#ifndef TEST_T_RUN_PLAN_HPP
#define TEST_T_RUN_PLAN_HPP

#include "run_settings.hpp"
#include "test_t_core.h"

#include <cstddef>
#include <string>
#include <vector>

namespace test_t_internal {

struct planned_test {
    const func_t *node;
    // Place in the registry, from 0 at f_beging.
    std::size_t position;
    // Into the plan's ids; null when the plan has none.
    const char *id;
};

struct run_plan {
    run_plan() = default;
    run_plan(run_plan &&) = default;
    run_plan &operator=(run_plan &&) = default;
    // The entries point into `ids`, which a copy would not carry along.
    run_plan(const run_plan &) = delete;
    run_plan &operator=(const run_plan &) = delete;

    std::vector<planned_test> tests;
    // Tests that passed the filter, before the shard took its share.
    std::size_t matched = 0;
    // The disabled tests that the filter selects, which the run leaves out
    // and its summary lists (none when the run runs them too).
    std::vector<planned_test> disabled;
    // One per registered test, when the plan has them.
    std::vector<std::string> ids;
};

// Every registered test; with `filter`, those it selects; with `share`, test
// k of those in shard k mod total. The ids are formed only for a filter or
// when `with_ids` asks for them (a list, a JUnit file): a plain run of every
// test costs one pass over the registry.
// Disabled tests run only with `also_run_disabled`.
run_plan plan_run(const func_t *list, const test_filter *filter, const shard *share, bool with_ids,
                  bool also_run_disabled = false);

// The disabled tests of the plan that is running, for its summary; null
// outside a run of a plan.
extern const std::vector<planned_test> *disabled_in_run;

// The two runners of a plan: one test after another on the calling thread,
// or on a pool of `workers` threads. The header and the summary count the
// plan's tests.
void run_plan_sequentially(const run_plan &plan);
void run_plan_in_parallel(const run_plan &plan, std::size_t workers);

// The test that the calling thread is running as part of a plan, null
// outside one (a selective run, a direct call of the report functions).
extern thread_local const planned_test *planned_test_running;

} // namespace test_t_internal

#endif
