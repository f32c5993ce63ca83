/*
 * Walks the registry once and sorts its tests into those to run and those left out as disabled.
 * The order is filter, disabled, shard, and each step sees only what the one before let through.
 */
#include "run_plan.hpp"

#include "bound_tests.hpp"
#include "test_ids.hpp"

namespace test_t_internal {

thread_local const planned_test *planned_test_running = nullptr;
const std::vector<planned_test> *disabled_in_run = nullptr;

run_plan plan_run(const func_t *list, const test_filter *filter, const shard *share, bool with_ids,
                  bool also_run_disabled) {
    run_plan plan;
    if (with_ids || filter != nullptr)
        plan.ids = test_ids(list);
    if (filter == nullptr && share == nullptr)
        plan.tests.reserve(count_tests);
    std::size_t position = 0;
    for (const func_t *node = list; node != nullptr; node = node->next, ++position) {
        // The pointer stays valid because plan.ids is not changed after this and the plan can only
        // be moved.
        const char *id = plan.ids.empty() ? nullptr : plan.ids[position].c_str();
        if (filter != nullptr && !filter->selects(plan.ids[position]))
            continue;
        if (!also_run_disabled && is_disabled(*node)) {
            plan.disabled.push_back(planned_test{node, position, id});
            continue;
        }
        // Disabled tests left out above take no number, so shards split only runnable tests: with
        // total 3 and index 1, tests 1, 4 and 7 are kept.
        std::size_t k = plan.matched++;
        if (share != nullptr && k % share->total != share->index)
            continue;
        plan.tests.push_back(planned_test{node, position, id});
    }
    return plan;
}

} // namespace test_t_internal
