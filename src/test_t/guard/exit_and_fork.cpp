#include "exit_and_fork.hpp"

#include "abnormal_end.hpp"
#include "run_state.hpp"
#include "termination_signals.hpp"
#include "test_t_core.h"
#include "watch.hpp"

#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <stdio_ext.h>
#include <unistd.h>

namespace test_t_internal::guard {

namespace {

// exit() or quick_exit() while a test runs ends the run before its end: the
// summary would be missing and the exit handlers would release what running
// threads still use. The run ends as a failed one instead, and says where it
// stopped. Returns only when no test runs: the program's own end goes on.
void end_if_a_test_runs() {
    if (ending_abnormally()) {
        // The thread that ends the run ends the process too.
        for (;;)
            pause();
    }
    running_test mine{};
    running_test any[1];
    message line;
    if (running_on_this_thread(mine))
        line.text("test_t: the program ended inside ").test(mine);
    else if (running_tests(any, 1) != 0)
        line.text("test_t: the program ended while running ").running_now(false);
    else
        return;
    line.text(" before the run finished");
    end_run_abnormally(line.end(), ending{0, EXIT_FAILURE});
}

void on_exit_during_run() {
    if (in_forked_child())
        return;
    end_if_a_test_runs();
    stop_watch();
    hand_back_termination_signals();
}

// quick_exit() flushes no stream: what the report's buffer still holds is
// written here, wherever the program calls it.
void on_quick_exit() {
    if (in_forked_child())
        return;
    end_if_a_test_runs();
    stop_watch();
    std::fflush(stdout);
    hand_back_termination_signals();
}

// The child starts with a copy of every buffer of the parent: what the
// report had not yet written would be written twice, once by each process.
// The child drops its copy.
__attribute__((no_sanitize("thread"))) void in_child() {
    __fpurge(stdout);
    if (!(ordered && is_parallel_nb) || f_ou_th == nullptr)
        return;
    for (size_t i = 0; i <= parallel_nb; ++i) {
        if (f_ou_th[i] != nullptr)
            __fpurge(f_ou_th[i]);
    }
}

} // namespace

void hook_exit_and_fork() {
    std::atexit(on_exit_during_run);
    std::at_quick_exit(on_quick_exit);
    pthread_atfork(nullptr, nullptr, in_child);
}

} // namespace test_t_internal::guard
