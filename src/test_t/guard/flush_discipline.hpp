// The flush discipline: a SIGKILL, which nothing can catch, loses at most the
// last flush period of the report. Standard output that is a file or a pipe
// is fully buffered (a system call per line would cost more than the rest of
// a passing expectation), so the report is flushed at the end of a test once
// a period has passed since the thread last flushed it, and the watch flushes
// every watched stream once a period, which puts the start line of a test
// that hangs on disk. A failed check flushes at once (guard.hpp): its block
// then survives even an end that runs no handler, such as _exit().
#ifndef TEST_T_GUARD_FLUSH_DISCIPLINE_HPP
#define TEST_T_GUARD_FLUSH_DISCIPLINE_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace test_t_internal::guard {

// Flushes standard output and the watched logs, each only when no other
// thread holds it: a writer that holds its stream for long must not stop the
// watch. Called by the watch.
void flush_watched_streams();
using std::size_t;

// Returns once no call of flush_watched_streams is under way.
void wait_for_watched_flush();

struct watched_log {
    FILE *stream;
    const char *name;
    size_t index;
};

// Drops the watched logs (the final step closes them).
void forget_logs();

// True between merge_starts() and merge_complete(): the logs' streams are
// the final step's. Read it while holding the logs (take_watched_logs).
bool logs_being_merged();
void set_logs_being_merged(bool merging);

// For an abnormal end: takes the watched logs for good (the process ends
// soon) and gives their number, or false when another thread holds them past
// `deadline_ns` (CLOCK_MONOTONIC). Then watched_log_at(i) is the log of the
// i-th smallest thread index.
bool take_watched_logs(std::int64_t deadline_ns, size_t &count);
watched_log watched_log_at(size_t position);

} // namespace test_t_internal::guard

#endif
