#include "guard.hpp"

#include "abnormal_end.hpp"
#include "exit_and_fork.hpp"
#include "fatal_signals.hpp"
#include "../isolation/isolated_run.hpp"
#include "flush_discipline.hpp"
#include "running_tests.hpp"
#include "termination_signals.hpp"
#include "watch.hpp"

namespace test_t_internal {

namespace {

// At the first test, not before main: a handler that the program installs in
// main before the run must be seen, and kept.
void arm_guard() {
    guard::remember_run_process();
    guard::hook_exit_and_fork();
    guard::start_watch();
    guard::take_fatal_signals();
    guard::take_termination_signals();
}

} // namespace

// Both runners (and the selective runs) come here for every test: the one
// place that chooses between running the body in place and in a child.
void run_test_body(const func_t &test) {
    guard::arm();
    if (isolation::isolating()) {
        isolation::run_isolated(test);
        return;
    }
    guard::give_alternate_stack();
    guard::run_recorded(test);
}

namespace guard {

void arm() {
    static const bool armed = (arm_guard(), true);
    (void)armed;
}

const char *test_of_this_thread() {
    running_test mine{};
    return running_on_this_thread(mine) ? mine.description : started_by();
}

void merge_starts() {
    set_logs_being_merged(true);
    hold_termination("the merge of the logs", "");
}

void merge_complete() {
    forget_logs();
    finished_write();
}

void thread_started_for(const char *test) {
    give_alternate_stack();
    started_by_test(test);
}

} // namespace guard

} // namespace test_t_internal
