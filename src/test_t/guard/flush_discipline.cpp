#include "flush_discipline.hpp"

#include "guard.hpp"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace test_t_internal::guard {

namespace {

// Guards `logs`, and is held while the watch flushes them, so that the final
// step never closes a log under the watch's hands.
std::mutex watched_lock;
std::vector<FILE *> logs;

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

void watch_log(FILE *log) {
    std::lock_guard<std::mutex> hold(watched_lock);
    // Without memory the log is simply not watched: the end-of-test flush
    // and the final step still write it.
    try {
        logs.push_back(log);
    } catch (const std::bad_alloc &) {
    }
}

void forget_logs() {
    std::lock_guard<std::mutex> hold(watched_lock);
    logs.clear();
}

void flush_watched_streams() {
    std::lock_guard<std::mutex> hold(watched_lock);
    flush_if_free(stdout);
    for (FILE *log : logs)
        flush_if_free(log);
}

void wait_for_watched_flush() {
    std::lock_guard<std::mutex> hold(watched_lock);
}

} // namespace test_t_internal::guard
