// Flushing a report whose streams other threads may still hold, in a process
// that may be in a signal handler, with nothing allocated and no stdio call
// that could wait for ever. fflush is not async-signal-safe: it may meet a
// buffer half-updated by the interrupted code. We accept that for the streams
// of the report, because the certain alternative is losing all of it.
#include "abnormal_end.hpp"

#include "child_processes.hpp"
#include "finishing_writes.hpp"
#include "flush_discipline.hpp"
#include "log_files.hpp"
#include "parallel_state.hpp"
#include "test_t_core.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace test_t_internal::guard {

namespace {

// How long a stream's lock may stay held by another thread before its buffer
// is written out without the lock: a thread that crashed or hangs while
// writing will not give it back.
constexpr std::int64_t flush_deadline_ns = 2000000000;

std::atomic<bool> claimed{false};
std::atomic<pid_t> run_process{0};

void pause_a_millisecond() {
    timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
}

// Flushes `stream`, waiting until `deadline` for its lock. With
// `keep_locked`, a lock obtained is kept: nobody writes into the stream
// after this (the process ends soon).
void flush_by(FILE *stream, std::int64_t deadline, bool keep_locked) {
    while (ftrylockfile(stream) != 0) {
        if (monotonic_ns() >= deadline) {
            fflush_unlocked(stream);
            return;
        }
        pause_a_millisecond();
    }
    fflush_unlocked(stream);
    if (!keep_locked)
        funlockfile(stream);
}

// The logs of the run, taken from the watch: a log that a worker is
// creating right now is either complete in that list or not in it.
struct run_logs {
    bool taken = false;
    size_t count = 0;
    // The final step is merging them: their streams are its own (it may
    // have closed them) and what they hold is on disk.
    bool being_merged = false;
};

run_logs take_logs(std::int64_t deadline) {
    run_logs logs;
    logs.taken = take_watched_logs(deadline, logs.count);
    logs.being_merged = logs.taken && logs_being_merged();
    return logs;
}

// Standard output stays locked: the merge below writes to its descriptor,
// and a progress bar or a worker that went on writing would cut into it.
void flush_report(const run_logs &logs, std::int64_t deadline) {
    flush_by(stdout, deadline, true);
    for (size_t i = 0; logs.taken && !logs.being_merged && i < logs.count; ++i)
        flush_by(watched_log_at(i).stream, deadline, false);
}

// A write that finishes the report and was cut by this end.
void say_if_a_write_is_cut() {
    if (!write_under_way() || write_complete())
        return;
    message line;
    line.text("test_t: ");
    name_of_write(line).text(" is incomplete").end();
    write_all(STDERR_FILENO, line.data(), line.size());
}

// Copies the log behind `fd` to standard output and, when `save` is not -1,
// to the save file.
void copy_log_bytes(int fd, int save) {
    char piece[16 * 1024];
    off_t offset = 0;
    for (;;) {
        ssize_t n = pread(fd, piece, sizeof piece, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        write_all(STDOUT_FILENO, piece, static_cast<std::size_t>(n));
        if (save != -1)
            write_all(save, piece, static_cast<std::size_t>(n));
        offset += n;
    }
}

// What the final step would have printed and saved, as far as the logs got:
// the workers' logs in index order, the main thread's last.
void merge_logs(const run_logs &logs) {
    if (bar_line_open.load())
        write_all(STDOUT_FILENO, "\n", 1);
    int save = savelog == nullptr ? -1 : open_save_descriptor(savelog);
    for (size_t i = 0; i < logs.count; ++i)
        copy_log_bytes(fileno_unlocked(watched_log_at(i).stream), save);
    if (save != -1)
        close(save);
}

void name_kept_logs(const run_logs &logs) {
    message line;
    line.text("test_t: the logs of this run are kept in ").text(run_folder_path());
    const char *separator = ": ";
    for (size_t i = 0; i < logs.count; ++i) {
        line.text(separator).text(watched_log_at(i).name);
        separator = ", ";
    }
    line.end();
    write_all(STDERR_FILENO, line.data(), line.size());
}

[[noreturn]] void end_as(ending how) {
    if (how.signal == 0)
        _exit(how.status);
    // With the default action back, the same signal ends the process the way
    // it would have without the framework (core dump included, where enabled).
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(how.signal, &default_action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, how.signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(how.signal);
    // Reached only if something else has taken the signal over meanwhile.
    _exit(128 + how.signal);
}

} // namespace

void remember_run_process() {
    run_process.store(getpid(), std::memory_order_relaxed);
}

bool in_forked_child() {
    pid_t owner = run_process.load(std::memory_order_relaxed);
    return owner != 0 && owner != getpid();
}

bool ending_abnormally() {
    // Sequentially consistent, as the claim: see hold_termination().
    return claimed.load();
}

void end_run_abnormally(const message &line, ending how) {
    if (in_forked_child()) {
        // A test's own process: what the test reported so far is part of
        // the report; the runner names the end.
        if (in_isolated_child())
            flush_child_report();
        end_as(how);
    }
    if (claimed.exchange(true)) {
        // Another thread is ending the run and ends the process.
        for (;;)
            pause();
    }
    // The tests running in processes of their own end with the run.
    stop_children();
    std::int64_t deadline = monotonic_ns() + flush_deadline_ns;
    run_logs logs = take_logs(deadline);
    // Standard output, then the message: the lines come before it when both
    // go to one terminal.
    flush_report(logs, deadline);
    write_all(STDERR_FILENO, line.data(), line.size());
    say_if_a_write_is_cut();
    // Without -o the logs are empty and stay out of the way. A merge that
    // this end cut short is not begun again: standard output and the save
    // file keep what it wrote.
    if (ordered && logs.count != 0) {
        if (!logs.being_merged)
            merge_logs(logs);
        name_kept_logs(logs);
    }
    end_as(how);
}

} // namespace test_t_internal::guard
