// The handler runs on whatever thread the signal finds, maybe inside stdio
// with a stream's lock held. Where the watch runs, the handler only wakes it
// and returns, so the interrupted code finishes its write and gives the lock
// back; the watch then ends the run with every flush done properly.
#include "termination_signals.hpp"

#include "abnormal_end.hpp"
#include "default_action.hpp"
#include "finishing_writes.hpp"
#include "running_tests.hpp"
#include "run_events.hpp"
#include "watch.hpp"

#include <atomic>
#include <csignal>
#include <iterator>
#include <string_view>

namespace test_t_internal::guard {

namespace {

constexpr int termination_signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

std::atomic<int> arrived{0};
// The signals whose action is ours.
std::atomic<bool> taken[std::size(termination_signals)];
std::atomic<std::int64_t> arrived_ns{0};

[[noreturn]] void end_by_termination(int number) {
    message line;
    line.text("test_t: ").signal(number);
    running_test any[1];
    if (running_tests(any, 1) != 0)
        line.text(" while running ").running_now(true);
    else if (write_under_way())
        name_of_write(line.text(" while writing "));
    else
        line.text(" outside any test");
    end_run_abnormally(line.end(), ending{number, 0});
}

void on_termination_signal(int number) {
    // The time first: the watch reads it once it sees the signal.
    if (arrived.load() == 0)
        arrived_ns.store(monotonic_ns());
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
    sigset_t during;
    sigemptyset(&during);
    for (int number : termination_signals)
        sigaddset(&during, number);
    // SA_RESTART: the write that a signal waits for (the JUnit file to a pipe)
    // must not fail because the handler interrupted it.
    for (std::size_t i = 0; i < std::size(termination_signals); ++i)
        taken[i] =
            take_if_default(termination_signals[i], on_termination_signal, SA_RESTART, during);
}

void hand_back_termination_signals() {
    for (std::size_t i = 0; i < std::size(termination_signals); ++i) {
        if (!taken[i].exchange(false))
            continue;
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        sigemptyset(&default_action.sa_mask);
        sigaction(termination_signals[i], &default_action, nullptr);
    }
    if (int number = arrived.load())
        end_by_termination(number);
}

void end_if_terminated() {
    int number = arrived.load();
    if (number == 0 || termination_waits(arrived_ns.load()))
        return;
    // On the watch, outside any handler: the run's listeners may still write
    // what they know (the JUnit file names the tests that were running).
    // Not when the signal waited past its deadline for a write that finishes
    // the report: the run's end had begun, and the listener that writes may
    // hold its lock until the write, stuck, is given up.
    if (!write_under_way()) {
        message reason;
        reason.text("stopped by ").signal(number);
        events::run_aborted(events::verdict::interrupted, "terminated",
                            std::string_view(reason.data(), reason.size()));
    }
    end_by_termination(number);
}

void end_after_waiting() {
    int number = arrived.load();
    message line;
    line.text("test_t: ").signal(number);
    name_of_write(line.text(" while writing ")).text(", which was completed first");
    end_run_abnormally(line.end(), ending{number, 0});
}

} // namespace test_t_internal::guard
