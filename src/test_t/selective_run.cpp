// Sequential runs of a chosen subset of the registered tests, for a test
// program's own main. Positions count from 0 at f_beging; one that names no
// test is skipped without a word, and the header and summary announce the
// count as the caller gave it.
#include "test_t_core.h"

#include "nested_run.hpp"
#include "run_node.hpp"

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

    announced_run(count, [&] {
        for (size_t position : positions)
            execute_one_test(f_beging, position);
    });
}

void run_some_tests_ordered(size_t count, ...) {
    if (test_t_internal::refused_inside_a_run("run_some_tests_ordered"))
        return;
    va_list arguments;
    va_start(arguments, count);
    std::vector<size_t> positions = read_positions(count, arguments);
    va_end(arguments);

    announced_run(count, [&] { execute_some_tests_ordered(f_beging, count, positions.data()); });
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

    auto run = [&] { execute_all_tests_exept(f_beging, count, excluded.data()); };
    if (count <= count_tests)
        announced_run(count_tests - count, run);
    else
        run();
}

void execute_one_test(func_t *list, size_t position) {
    size_t current = 0;
    for (func_t *node = list; node != nullptr; node = node->next, ++current) {
        if (current == position)
            run_node(*node);
    }
}

// One pass: the next requested position is only looked for after the one
// before it ran, so a position that does not ascend, or lies beyond the last
// test, ends the selection.
void execute_some_tests_ordered(func_t *list, size_t count, size_t *positions) {
    size_t current = 0;
    size_t next = 0;
    for (func_t *node = list; node != nullptr; node = node->next) {
        if (next < count && current++ == positions[next]) {
            run_node(*node);
            ++next;
        }
    }
}

void execute_all_tests_exept(func_t *list, size_t count, size_t *excluded) {
    size_t current = 0;
    for (func_t *node = list; node != nullptr; node = node->next, ++current) {
        if (!is_in_array(excluded, count, current))
            run_node(*node);
    }
}

bool is_in_array(size_t *array, size_t count, size_t value) {
    for (size_t i = 0; i < count; ++i) {
        if (array[i] == value)
            return true;
    }
    return false;
}
