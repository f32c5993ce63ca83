/*
 * Turns the registered list into a plan, keeping each chosen test's registry position and id after
 * the filter and then the shard have had their say.
 */
#include "run_plan.hpp"

#include "test_ids.hpp"

namespace test_t_internal {

thread_local const planned_test *planned_test_running = nullptr;

run_plan plan_run(const func_t *list, const test_filter *filter, const shard *share) {
    run_plan plan;
    std::vector<std::string> ids = test_ids(list);
    if (filter == nullptr && share == nullptr)
        plan.tests.reserve(ids.size());
    std::size_t position = 0;
    for (const func_t *node = list; node != nullptr; node = node->next, ++position) {
        std::string &id = ids[position];
        if (filter != nullptr && !filter->selects(id))
            continue;
        // Shards divide the matching tests, not the whole registry: with total 3, index 1 takes
        // matches 1, 4 and 7.
        std::size_t k = plan.matched++;
        if (share != nullptr && k % share->total != share->index)
            continue;
        plan.tests.push_back(planned_test{node, position, std::move(id)});
    }
    return plan;
}

} // namespace test_t_internal
