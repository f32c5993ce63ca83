#include "time_limit.hpp"

#include "counting.hpp"
#include "guard/abnormal_end.hpp"
#include "guard/message.hpp"
#include "guard/running_tests.hpp"
#include "test_t_core.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace test_t_internal {

namespace {

// How often the running tests are looked at: a test is stopped at most this
// much past its limit.
constexpr std::int64_t look_period_ns = 20000000;

std::string limit_text(std::int64_t limit_ns) {
    guard::message text;
    text.text("ran past the time limit of ").seconds(limit_ns);
    return std::string(text.data(), text.size());
}

} // namespace

time_limit::time_limit(std::int64_t limit_ns) : limit_ns_(limit_ns) {}

time_limit::~time_limit() {
    stop();
}

void time_limit::run_started(const events::run_start &) {
    stop();
    stopping_ = false;
    auto routine = [](void *self) -> void * {
        static_cast<time_limit *>(self)->watch();
        return nullptr;
    };
    watching_ = create_framework_thread(&watcher_, routine, this) == 0;
    if (!watching_)
        std::fprintf(stderr, "test_t: cannot start the watch of TEST_T_TIMEOUT; no time limit\n");
}

void time_limit::run_ended(const events::run_end &) {
    stop();
}

void time_limit::stop() {
    if (!watching_)
        return;
    watching_ = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    pthread_join(watcher_, nullptr);
}

void time_limit::watch() {
    // Signals go to the threads that run tests; this one holds a lock of its
    // own only for a moment.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    // The running tests of a run: one per worker, or the one of a sequential run.
    std::vector<guard::running_test> running(parallel_nb + 1);
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        if (wake_.wait_for(hold, std::chrono::nanoseconds(look_period_ns),
                           [this] { return stopping_; }))
            return;
        std::size_t count = guard::running_tests(running.data(), running.size());
        std::int64_t now = guard::monotonic_ns();
        for (std::size_t i = 0; i < count; ++i) {
            std::int64_t ran = now - running[i].started_ns;
            // An isolated test's supervisor stops its child itself.
            if (ran <= limit_ns_ || running[i].supervised)
                continue;
            events::run_aborted(events::verdict::timed_out, "timeout", limit_text(limit_ns_));
            guard::message line;
            line.text("test_t: ")
                .test(running[i])
                .text(" ran past the time limit of ")
                .seconds(limit_ns_)
                .text(": stopped after ")
                .seconds(ran)
                .end();
            guard::end_run_abnormally(line, {0, 1});
        }
    }
}

} // namespace test_t_internal
