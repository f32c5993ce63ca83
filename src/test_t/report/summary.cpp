// The end of every run's summary: the verdict lines and the failed list.
#include "test_t.h"

#include "counting.hpp"
#include "report_line.hpp"
#include "report_lines.hpp"
#include "run_control.hpp"
#include "run_events.hpp"
#include "run_plan.hpp"
#include "summary.hpp"
#include "test_ids.hpp"

namespace report_lines = test_t_internal::report_lines;
using test_t_internal::green;
using test_t_internal::line;
using test_t_internal::red;

namespace {

// Failed expectations that no test owned fail the run too; they are said
// after the verdict lines, once there are some.
void write_failed_outside() {
    size_t outside = test_t_internal::expectations_failed_outside();
    if (outside != 0)
        line().number(outside).text(" expectations failed outside any test\n").write();
}

// The disabled tests of the plan: counted and named, as the failed ones are.
void write_disabled_tests() {
    // Set only while a disabled_of_plan lives; null means that no plan is being reported, and
    // nothing is written.
    const auto *disabled = test_t_internal::disabled_in_run;
    if (disabled == nullptr || disabled->empty())
        return;
    line()
        .marker(green, "===== DISABLED")
        .text(" ")
        .number(disabled->size())
        .text(" tests, listed below:\n")
        .write();
    for (const test_t_internal::planned_test &test : *disabled)
        line()
            .marker(green, "===== DISABLED")
            .text(" ")
            .maybe_null(test.node->description)
            .text("\n")
            .write();
    line().marker(test_t_internal::reset, report_lines::rule).text("\n").write();
}

void write_failed_tests() {
    line()
        .marker(red, report_lines::fail_marker)
        .text(" ")
        .number(count_fail_global)
        .text(" tests, listed below:\n")
        .write();
    list_failed_test(failed_l);
    line()
        .colour_only(test_t_internal::reset)
        .text("\n")
        .number(static_cast<long>(count_fail_global))
        .text(" FAILED TESTS \n")
        .write();
}

} // namespace

// The order of the calls is the order of the summary: passed, disabled, what run_control reports
// as not run, failed, then the failures outside any test. The failed part depends on the list, not
// on count_fail_global, so an empty list also leaves out the total.
void test_t_internal::write_run_verdicts() {
    line()
        .marker(green, report_lines::pass_marker)
        .text(" ")
        .number(count_pass_global)
        .text(" tests\n")
        .write();
    write_disabled_tests();
    run_control::write_not_run();
    if (failed_l != nullptr)
        write_failed_tests();
    write_failed_outside();
}

// The thread suffix belongs to the thread that calls this, not to the nodes: it is worked out
// once, and every line of the list gets the same one.
void list_failed_test(failed_t *list) {
    long worker = -1;
    if (is_parallel_nb) {
        long index = id_of_thread_executed();
        // With parallel_nb at 4, index 2 gives ", on thread[2]", while a negative index or 4
        // itself leaves worker at -1 and the lines without a suffix.
        if (index >= 0 && static_cast<size_t>(index) != parallel_nb)
            worker = index;
    }
    for (failed_t *node = list; node != nullptr; node = node->next) {
        line entry;
        entry.marker(red, report_lines::fail_marker).text(" ").maybe_null(node->description);
        if (worker >= 0)
            entry.text(", on thread[").number(worker).text("]");
        entry.text("\n").write();
    }
    line().marker(test_t_internal::reset, report_lines::rule).text("\n").write();
}

test_t_internal::disabled_of_plan::disabled_of_plan(const run_plan &plan) {
    // Only the address is kept, so the plan must outlive this object.
    disabled_in_run = &plan.disabled;
    for (const planned_test &test : plan.disabled) {
        const char *description = test.node->description;
        // A plan without ids falls back to the name taken from the description; a null description
        // is replaced by an empty string before name_of sees it, but goes to the listeners as
        // null.
        std::string id = test.id != nullptr ? test.id : name_of(description ? description : "");
        events::test_disabled(description, id, test.position);
    }
}

test_t_internal::disabled_of_plan::~disabled_of_plan() {
    // Otherwise a later summary would follow a pointer into a plan that may be gone.
    disabled_in_run = nullptr;
}
