#include "child_processes.hpp"

#include "../report/report_line.hpp"
#include "running_tests.hpp"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace test_t_internal::guard {

namespace {

// One entry per child at once: a parallel run supervises one per worker.
constexpr int slots = 512;
std::atomic<pid_t> groups[slots];

std::atomic<pid_t> isolated_pid{0};

// As the abnormal end flushes: a stream whose lock stays taken (by a thread
// that the crash stopped inside stdio) is written out without it.
void flush_soon(FILE *stream) {
    std::int64_t deadline = monotonic_ns() + 500000000;
    while (ftrylockfile(stream) != 0) {
        if (monotonic_ns() >= deadline) {
            fflush_unlocked(stream);
            return;
        }
        timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }
    fflush_unlocked(stream);
    funlockfile(stream);
}

} // namespace

void child_started(pid_t group) {
    for (std::atomic<pid_t> &slot : groups) {
        pid_t none = 0;
        if (slot.compare_exchange_strong(none, group))
            return;
    }
}

void child_gone(pid_t group) {
    for (std::atomic<pid_t> &slot : groups) {
        pid_t mine = group;
        if (slot.compare_exchange_strong(mine, 0))
            return;
    }
}

void stop_children() {
    for (std::atomic<pid_t> &slot : groups) {
        pid_t group = slot.load();
        if (group > 0)
            kill(-group, SIGKILL);
    }
}

void now_isolated_child() {
    isolated_pid.store(getpid());
}

bool in_isolated_child() {
    pid_t mine = isolated_pid.load();
    return mine != 0 && mine == getpid();
}

void flush_child_report() {
    FILE *report = report_stream();
    flush_soon(report);
    if (report != stdout)
        flush_soon(stdout);
}

} // namespace test_t_internal::guard
