// Flushing a report whose streams other threads may still hold, in a process
// that may be in a signal handler, with nothing allocated and no stdio call
// that could wait for ever. fflush is not async-signal-safe: it may meet a
// buffer half-updated by the interrupted code. We accept that for the streams
// of the report, because the certain alternative is losing all of it.
#include "abnormal_end.hpp"

#include "log_files.hpp"
#include "run_state.hpp"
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

void flush_by(FILE *stream, std::int64_t deadline) {
    while (ftrylockfile(stream) != 0) {
        if (monotonic_ns() >= deadline) {
            fflush_unlocked(stream);
            return;
        }
        pause_a_millisecond();
    }
    fflush_unlocked(stream);
    funlockfile(stream);
}

// Workers may still be storing their logs in f_ou_th; a read sees null or the
// stream, and the process ends right after, so ThreadSanitizer is told not to
// watch these reads.
__attribute__((no_sanitize("thread"))) FILE *log_stream(size_t index) {
    return f_ou_th == nullptr ? nullptr : f_ou_th[index];
}

__attribute__((no_sanitize("thread"))) bool logs_in_use() {
    return ordered && is_parallel_nb && f_ou_th != nullptr;
}

void flush_report() {
    std::int64_t deadline = monotonic_ns() + flush_deadline_ns;
    flush_by(stdout, deadline);
    if (f_ou_th == nullptr)
        return;
    for (size_t i = 0; i <= parallel_nb; ++i) {
        if (FILE *log = log_stream(i))
            flush_by(log, deadline);
    }
}

void copy_to_standard_output(int fd) {
    char piece[16 * 1024];
    off_t offset = 0;
    for (;;) {
        ssize_t n = pread(fd, piece, sizeof piece, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        write_all(STDOUT_FILENO, piece, static_cast<std::size_t>(n));
        offset += n;
    }
}

// What the final step would have printed, as far as the logs got.
void merge_logs() {
    // The progress bar's line has no line end yet.
    if (progress)
        write_all(STDOUT_FILENO, "\n", 1);
    for (size_t i = 0; i <= parallel_nb; ++i) {
        if (FILE *log = log_stream(i))
            copy_to_standard_output(fileno_unlocked(log));
    }
}

void name_kept_logs() {
    message line;
    line.text("test_t: the logs of this run are kept in ").text(run_folder_path()).text(":");
    const char *separator = " ";
    for (size_t i = 0; i <= parallel_nb; ++i) {
        if (log_stream(i) == nullptr || log_name_file_thrd == nullptr)
            continue;
        line.text(separator).text(log_name_file_thrd[i]);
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
    return claimed.load(std::memory_order_acquire);
}

void end_run_abnormally(const message &line, ending how) {
    if (in_forked_child())
        end_as(how);
    if (claimed.exchange(true, std::memory_order_acq_rel)) {
        // Another thread is ending the run and ends the process.
        for (;;)
            pause();
    }
    // Standard output, then the message: the lines come before it when both
    // go to one terminal.
    flush_report();
    write_all(STDERR_FILENO, line.data(), line.size());
    if (logs_in_use()) {
        merge_logs();
        name_kept_logs();
    }
    end_as(how);
}

} // namespace test_t_internal::guard
