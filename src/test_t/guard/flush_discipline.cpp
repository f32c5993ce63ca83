#include "flush_discipline.hpp"

#include "guard.hpp"
#include "running_tests.hpp"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

namespace test_t_internal::guard {

namespace {

// Guards `logs`, and is held while the watch flushes them, so that the final
// step never closes a log under the watch's hands.
std::mutex watched_lock;
std::vector<watched_log> logs;
bool merging = false;

// 0 until the thread's first test ends, which starts its first period.
thread_local std::int64_t last_flush_ns = 0;

std::int64_t nanoseconds_of(timespec t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void flush_if_free(FILE *stream) {
    if (ftrylockfile(stream) != 0)
        return;
    fflush_unlocked(stream);
    funlockfile(stream);
}

} // namespace

void flush_if_due(FILE *stream, timespec end) {
    std::int64_t now = nanoseconds_of(end);
    if (last_flush_ns == 0)
        last_flush_ns = now;
    if (now - last_flush_ns < flush_period_ms * 1000000)
        return;
    last_flush_ns = now;
    std::fflush(stream);
}

void flush_after_failure(FILE *stream) {
    std::fflush(stream);
}

void watch_log(FILE *log, const char *name, size_t index) {
    std::lock_guard<std::mutex> hold(watched_lock);
    // Without memory the log is simply not watched: the end-of-test flush
    // and the final step still write it.
    try {
        logs.push_back(watched_log{log, name, index});
    } catch (const std::bad_alloc &) {
    }
}

void forget_logs() {
    std::lock_guard<std::mutex> hold(watched_lock);
    logs.clear();
    merging = false;
}

bool logs_being_merged() {
    return merging;
}

void set_logs_being_merged(bool being_merged) {
    std::lock_guard<std::mutex> hold(watched_lock);
    merging = being_merged;
}

void flush_watched_streams() {
    std::lock_guard<std::mutex> hold(watched_lock);
    flush_if_free(stdout);
    for (size_t i = 0; !merging && i < logs.size(); ++i)
        flush_if_free(logs[i].stream);
}

void wait_for_watched_flush() {
    std::lock_guard<std::mutex> hold(watched_lock);
}

bool take_watched_logs(std::int64_t deadline_ns, size_t &count) {
    while (!watched_lock.try_lock()) {
        if (monotonic_ns() >= deadline_ns)
            return false;
        timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }
    // Sorted in place, without allocating: logs are few.
    for (size_t i = 1; i < logs.size(); ++i) {
        for (size_t j = i; j > 0 && logs[j - 1].index > logs[j].index; --j)
            std::swap(logs[j - 1], logs[j]);
    }
    count = logs.size();
    return true;
}

watched_log watched_log_at(size_t position) {
    return logs[position];
}

} // namespace test_t_internal::guard
