// The handler runs on whatever thread the signal finds, maybe inside stdio
// with a stream's lock held. Where the watch runs, the handler only wakes it
// and returns, so the interrupted code finishes its write and gives the lock
// back; the watch then ends the run with every flush done properly.
#include "termination_signals.hpp"

#include "abnormal_end.hpp"
#include "default_action.hpp"
#include "run_events.hpp"
#include "watch.hpp"

#include <atomic>
#include <csignal>
#include <string_view>

namespace test_t_internal::guard {

namespace {

constexpr int termination_signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

std::atomic<int> arrived{0};

[[noreturn]] void end_by_termination(int number) {
    message line;
    line.text("test_t: ").signal(number);
    running_test any[1];
    if (running_tests(any, 1) != 0)
        line.text(" while running ").running_now(true);
    else
        line.text(" outside any test");
    end_run_abnormally(line.end(), ending{number, 0});
}

void on_termination_signal(int number) {
    int none = 0;
    bool first = arrived.compare_exchange_strong(none, number);
    // A second signal means the watch has not managed (its flush may be
    // stuck writing to a pipe nobody reads): this handler ends the run then.
    if (first && watch_running() && !in_forked_child()) {
        wake_watch();
        return;
    }
    end_by_termination(number);
}

} // namespace

void take_termination_signals() {
    take_each_if_default(termination_signals, on_termination_signal, 0);
}

void end_if_terminated() {
    int number = arrived.load();
    if (number == 0)
        return;
    // On the watch, outside any handler: the run's listeners may still write
    // what they know (the JUnit file names the tests that were running).
    message reason;
    reason.text("stopped by ").signal(number);
    events::run_aborted(events::verdict::interrupted, "terminated",
                        std::string_view(reason.data(), reason.size()));
    end_by_termination(number);
}

} // namespace test_t_internal::guard
