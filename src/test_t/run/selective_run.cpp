// Sequential runs of a chosen subset of the registered tests, for a test
// program's own main. Positions count from 0 at f_beging; one that names no
// test is skipped without a word, and the header and summary announce the
// count as the caller gave it.
#include "test_t_core.h"

#include "nested_run.hpp"
#include "run_node.hpp"
#include "runner_thread.hpp"

#include <cstdarg>
#include <ctime>
#include <vector>

using test_t_internal::run_node;

namespace {

std::vector<size_t> read_positions(size_t count, va_list arguments) {
    std::vector<size_t> positions(count);
    for (size_t &position : positions)
        position = va_arg(arguments, size_t);
    return positions;
}

// The tests that the step functions below run, in their order, given to
// `visit` one by one.
template <class Visit> void each_at(func_t *list, size_t position, Visit visit) {
    size_t current = 0;
    for (func_t *node = list; node != nullptr; node = node->next, ++current) {
        if (current == position)
            visit(*node);
    }
}

// One pass: the next requested position is only looked for after the one
// before it ran, so a position that does not ascend, or lies beyond the last
// test, ends the selection.
template <class Visit>
void each_ordered(func_t *list, size_t count, const size_t *positions, Visit visit) {
    size_t current = 0;
    size_t next = 0;
    for (func_t *node = list; node != nullptr; node = node->next) {
        if (next < count && current++ == positions[next]) {
            visit(*node);
            ++next;
        }
    }
}

template <class Visit> void each_except(func_t *list, size_t count, size_t *excluded, Visit visit) {
    size_t current = 0;
    for (func_t *node = list; node != nullptr; node = node->next, ++current) {
        if (!is_in_array(excluded, count, current))
            visit(*node);
    }
}

using selection = std::vector<const func_t *>;

auto into(selection &chosen) {
    return [&chosen](const func_t &node) { chosen.push_back(&node); };
}

// The chosen tests, run in order by one runner at a time: the next one stays
// here when a body ends its runner's thread (runner_thread.hpp).
struct selection_share {
    const selection *tests;
    std::size_t next = 0;
    bool done = false;
};

void *run_selection_share(void *argument) {
    auto &share = *static_cast<selection_share *>(argument);
    while (share.next < share.tests->size())
        run_node(*(*share.tests)[share.next++]);
    share.done = true;
    return nullptr;
}

void run_selection(const selection &tests) {
    selection_share share{&tests};
    test_t_internal::run_on_runner({run_selection_share, &share, &share.done});
}

// The header announcing `count` tests, the tests that `run` runs, then the
// summary, all timed from the header.
template <class Run> void announced_run(size_t count, Run run) {
    struct timespec start;
    head_run(count, &start);
    run();
    stat_end_run(count, start);
}

} // namespace

void run_some_tests(size_t count, ...) {
    if (test_t_internal::refused_inside_a_run("run_some_tests"))
        return;
    va_list arguments;
    va_start(arguments, count);
    std::vector<size_t> positions = read_positions(count, arguments);
    va_end(arguments);

    selection chosen;
    for (size_t position : positions)
        each_at(f_beging, position, into(chosen));
    announced_run(count, [&] { run_selection(chosen); });
}

void run_some_tests_ordered(size_t count, ...) {
    if (test_t_internal::refused_inside_a_run("run_some_tests_ordered"))
        return;
    va_list arguments;
    va_start(arguments, count);
    std::vector<size_t> positions = read_positions(count, arguments);
    va_end(arguments);

    selection chosen;
    each_ordered(f_beging, count, positions.data(), into(chosen));
    announced_run(count, [&] { run_selection(chosen); });
}

// With more exclusions than tests there is no count to announce, so the
// header and the summary are left out while the remaining tests still run.
void run_all_tests_exept(size_t count, ...) {
    if (test_t_internal::refused_inside_a_run("run_all_tests_exept"))
        return;
    va_list arguments;
    va_start(arguments, count);
    std::vector<size_t> excluded = read_positions(count, arguments);
    va_end(arguments);

    selection chosen;
    each_except(f_beging, count, excluded.data(), into(chosen));
    auto run = [&] { run_selection(chosen); };
    if (count <= count_tests)
        announced_run(count_tests - count, run);
    else
        run();
}

void execute_one_test(func_t *list, size_t position) {
    each_at(list, position, run_node);
}

void execute_some_tests_ordered(func_t *list, size_t count, size_t *positions) {
    each_ordered(list, count, positions, run_node);
}

void execute_all_tests_exept(func_t *list, size_t count, size_t *excluded) {
    each_except(list, count, excluded, run_node);
}

bool is_in_array(size_t *array, size_t count, size_t value) {
    for (size_t i = 0; i < count; ++i) {
        if (array[i] == value)
            return true;
    }
    return false;
}
