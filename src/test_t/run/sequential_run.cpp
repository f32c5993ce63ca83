// The sequential run and the report lines it shares with the selective runs.
#include "test_t.h"

#include "bound_tests.hpp"
#include "counting.hpp"
#include "guard/guard.hpp"
#include "nested_run.hpp"
#include "summary.hpp"
#include "report_line.hpp"
#include "report_lines.hpp"
#include "run_control.hpp"
#include "run_events.hpp"
#include "run_node.hpp"
#include "run_plan.hpp"
#include "run_state.hpp"
#include "run_status.hpp"
#include "standard_descriptors.hpp"
#include "runner_thread.hpp"

#include <cstddef>

namespace report_lines = test_t_internal::report_lines;
using test_t_internal::green;
using test_t_internal::line;
using test_t_internal::red;

// Plans every registered test and runs the plan; a call from inside a run is refused before
// anything is planned or written.
void run_all_tests(void) {
    if (test_t_internal::refused_inside_a_run("run_all_tests"))
        return;
    test_t_internal::run_plan_sequentially(
        test_t_internal::plan_run(f_beging, nullptr, nullptr, false));
}

namespace {

// The tests of a sequential run, run in order by one runner at a time: the
// next one to run stays here when a body ends its runner's thread.
struct sequential_share {
    // Borrowed: the plan must outlive the runner.
    const test_t_internal::run_plan *plan;
    std::size_t next = 0;
    bool done = false;
};

void *run_sequential_share(void *argument) {
    auto &share = *static_cast<sequential_share *>(argument);
    while (share.next < share.plan->tests.size()) {
        // The index moves on before the test runs. If the body of test 3 ends the thread, `next`
        // is already 4, and the replacement runner goes on there instead of repeating test 3.
        const test_t_internal::planned_test &test = share.plan->tests[share.next++];
        test_t_internal::run_one(*test.node, &test, test_t_internal::sequential_runner);
    }
    // Reached only when the loop is through; a thread that ended early leaves it false, which
    // makes join_runner start another.
    share.done = true;
    return nullptr;
}

} // namespace

void test_t_internal::run_plan_sequentially(const run_plan &plan) {
    struct timespec start;
    // Clears the stop flag and the not-run list of an earlier run before any test asks may_start.
    run_control::start_run();
    {
        // The scope ends right after the header, so a brief run drops the header but still gets
        // its summary.
        test_t_internal::run_control::framing_lines framing;
        head_run(plan.tests.size(), &start);
    }
    test_t_internal::disabled_of_plan disabled(plan);
    // Lives on this stack frame, which is sound because run_on_runner returns only once the share
    // is done.
    sequential_share share{&plan};
    run_on_runner({run_sequential_share, &share, &share.done});
    run_after_tests_hooks();
    // Refused tests are taken off the count: 10 planned with 3 refused are announced as 7 that
    // ran.
    stat_end_run(plan.tests.size() - run_control::not_run_count(), start);
}

// Opens a run for the plan and the selective runs alike. Descriptors are repaired first, since the
// header below is already output, and `start` is the time that stat_end_run measures from.
void head_run(size_t count, struct timespec *start) {
    test_t_internal::reopen_closed_standard_descriptors();
    *start = test_t_internal::now();
    test_t_internal::run_status::run_started();
    line()
        .marker(green, report_lines::rule)
        .text(" Running ")
        .number(count)
        .text(" tests.\n")
        .write();
    test_t_internal::events::run_started(count, 0);
}

// Runs the list on the calling thread, with no header, summary or replacement runner. A null list
// runs nothing.
void execute_all(func_t *list) {
    for (func_t *node = list; node != nullptr; node = node->next)
        test_t_internal::run_node(*node);
}

void begin_execute_func(const char *description, struct timespec *start) {
    *start = test_t_internal::now();
    line()
        .marker(green, report_lines::run_marker)
        .text(" ")
        .maybe_null(description)
        .text("\n")
        .write();
    // The per-test counters start at zero for each test, before open_test; end_execute_func reads
    // them back.
    __atomic_store_n(&count_pass_local, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&count_fail_local, 0, __ATOMIC_RELAXED);
    test_t_internal::open_test(test_t_internal::sequential_record);
    test_t_internal::events::test_started(description, 0);
}

// Closes the test that begin_execute_func opened. The end time is taken first, so tallying and
// reporting stay out of the measured time.
void end_execute_func(const char *description, struct timespec start) {
    struct timespec end = test_t_internal::now();
    // The expectations of the threads that the body started count too.
    test_t_internal::foreign_counts others =
        test_t_internal::end_test(test_t_internal::sequential_record);
    // Own and foreign expectations are summed and stored back, so the public counters hold the
    // whole test: 5 passed here and 2 on a started thread give 7.
    size_t passed = __atomic_load_n(&count_pass_local, __ATOMIC_RELAXED) + others.passed;
    size_t failures = __atomic_load_n(&count_fail_local, __ATOMIC_RELAXED) + others.failed;
    __atomic_store_n(&count_pass_local, passed, __ATOMIC_RELAXED);
    __atomic_store_n(&count_fail_local, failures, __ATOMIC_RELAXED);
    // Zero failures is a pass, even when the body checked nothing.
    bool failed = failures != 0;
    test_t_internal::events::test_ended(passed, failures, diff_timespec_nanoseconds(end, start));
    if (failed) {
        // The global counters count tests, while the local ones count expectations: a test with 3
        // failures adds one here.
        test_t_internal::add_one(count_fail_global, mut_count_fail_global);
        test_t_internal::run_status::test_failed();
        append_failed_list(&failed_l, description);
        line()
            .marker(red, report_lines::fail_marker)
            .text(" ")
            .number(failures)
            .text(report_lines::tests_failed_from)
            .maybe_null(description)
            .text("\n")
            .write();
    } else {
        test_t_internal::add_one(count_pass_global, mut_count_pass_global);
    }
    // Written for failed tests as well, after their failure line; the color alone tells the two
    // cases apart, and the number is that of passed expectations.
    line()
        .marker(failed ? red : green, report_lines::done_marker)
        .text(" ")
        .number(passed)
        .text(report_lines::tests_passed_from)
        .maybe_null(description)
        .text(" (")
        .elapsed(end, start)
        .text(")\n\n")
        .write();
    test_t_internal::guard::flush_if_due(test_t_internal::report_stream(), end);
}

// Closes what head_run opened. `count` is printed as the caller gives it, while the pass and fail
// totals come from the global counters, so those must not be reset before this call.
void stat_end_run(size_t count, struct timespec start) {
    struct timespec end = test_t_internal::now();
    line()
        .marker(green, report_lines::rule)
        .text(" ")
        .number(count)
        .text(" tests ran. (")
        .elapsed(end, start)
        .text(" total)\n")
        .write();
    test_t_internal::write_run_verdicts();
    // The summary ends the run: what did not reach standard output is known now.
    test_t_internal::report_lost_output(stdout, "standard output");
    test_t_internal::run_status::run_finished();
    test_t_internal::events::run_ended(count, count_pass_global, count_fail_global);
}
