// The handler of the fatal signals that a broken test body raises.
//
// A test framework runs code that is broken by definition, and the report is
// its product: a crash must not take the lines already written with it. Those
// lines sit in stdio buffers (standard output is fully buffered when it goes
// to a file or a pipe, and so are the per-thread logs of an ordered run), so
// the handler flushes every stdio stream before the program ends.
//
// fflush is not async-signal-safe. It takes the stream's lock and may find
// the buffer half-updated when the signal hit inside stdio. We accept that:
// the process is dying anyway, and losing the whole report is the certain
// alternative. What can be done cheaply to keep the risk small is done: the
// message on standard error is written with write(2) from a buffer that the
// handler fills itself, nothing is allocated, a second crashing thread waits
// for the first instead of flushing twice, and when flushing blocks on a lock
// that a stuck or crashed thread holds, an alarm flushes the report's own
// streams without their locks and ends the program by the original signal.
#include "crash_report.hpp"

#include "run_state.hpp"
#include "test_body.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

namespace test_t_internal {

namespace {

struct fatal_signal {
    int number;
    const char *name;
    const char *meaning;
};

constexpr fatal_signal fatal_signals[] = {
    {SIGSEGV, "SIGSEGV", "segmentation fault"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGFPE, "SIGFPE", "arithmetic exception"},
    {SIGILL, "SIGILL", "illegal instruction"},
    {SIGABRT, "SIGABRT", "aborted"},
};

// How long flushing may block before the report's streams are flushed
// without their locks and the program ends.
constexpr unsigned flush_deadline_seconds = 5;

// The description of the test whose body the calling thread is running, null
// between bodies. Its initialiser is a constant, so reading it in a handler
// runs no lazy initialisation.
thread_local const char *running_description = nullptr;

// Set by the first thread that enters the handler; the lock-free flag is safe
// to test in a handler.
std::atomic_flag reporting = ATOMIC_FLAG_INIT;
volatile sig_atomic_t crash_signal = 0;

// The line for standard error, composed in the handler before flushing so that
// the deadline handler can write it too.
char message[1024];
std::size_t message_size = 0;

// A fixed-size line builder for the handler: no allocation, no stdio, and a
// long description is cut rather than overrun the buffer.
class message_builder {
  public:
    message_builder &text(const char *s) {
        // One byte stays free for the line end.
        while (*s != '\0' && size_ + 1 < sizeof message)
            message[size_++] = *s++;
        return *this;
    }
    message_builder &number(unsigned long value) {
        char digits[24];
        std::size_t count = 0;
        unsigned long rest = value;
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        char in_order[24];
        for (std::size_t i = 0; i < count; ++i)
            in_order[i] = digits[count - 1 - i];
        in_order[count] = '\0';
        return text(in_order);
    }
    void finish() {
        message[size_++] = '\n';
        message_size = size_;
    }

  private:
    std::size_t size_ = 0;
};

sigset_t fatal_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const fatal_signal &known : fatal_signals)
        sigaddset(&set, known.number);
    return set;
}

const fatal_signal *find_signal(int number) {
    for (const fatal_signal &known : fatal_signals) {
        if (known.number == number)
            return &known;
    }
    return nullptr;
}

void compose_message(int number) {
    const fatal_signal *known = find_signal(number);
    message_builder line;
    line.text("test_t: ");
    if (known != nullptr)
        line.text(known->name).text(" (").text(known->meaning).text(")");
    else
        line.text("signal ").number(static_cast<unsigned long>(number));
    if (running_description == nullptr) {
        line.text(" outside any test").finish();
        return;
    }
    line.text(" in ").text(running_description);
    if (this_thread_index >= 0)
        line.text(" on thread[").number(static_cast<unsigned long>(this_thread_index)).text("]");
    line.finish();
}

void write_message() {
    std::size_t written = 0;
    while (written < message_size) {
        ssize_t n = write(STDERR_FILENO, message + written, message_size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

// With the default disposition back, the same signal ends the process the way
// it would have without the framework (core dump included, where enabled).
[[noreturn]] void end_by(int number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(number, &default_action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    // The default action of every handled signal ends the process; this is
    // reached only if something else has taken the signal over meanwhile.
    _exit(128 + number);
}

// Flushing has blocked on the lock of a stream whose holder will not give it
// back. The report's own streams are flushed once more without their locks:
// writing a buffer beside its stuck holder is the last chance for its lines.
// This may run on any thread while a worker is still storing its log in
// f_ou_th; the read sees null or the stream, and the process ends right after,
// so ThreadSanitizer is told not to watch it.
__attribute__((no_sanitize("thread"))) void on_flush_deadline(int) {
    write_message();
    fflush_unlocked(stdout);
    if (f_ou_th != nullptr) {
        for (size_t i = 0; i <= parallel_nb; ++i) {
            if (f_ou_th[i] != nullptr)
                fflush_unlocked(f_ou_th[i]);
        }
    }
    end_by(crash_signal);
}

void on_fatal_signal(int number) {
    if (reporting.test_and_set()) {
        // Another thread is reporting its own crash and ends the process.
        for (;;)
            pause();
    }
    crash_signal = number;
    compose_message(number);
    struct sigaction deadline {};
    deadline.sa_handler = on_flush_deadline;
    // A fault while flushing without locks then ends the program at once,
    // also on a thread other than the one reporting.
    deadline.sa_mask = fatal_signal_set();
    sigaction(SIGALRM, &deadline, nullptr);
    alarm(flush_deadline_seconds);
    // Standard output, the per-thread logs and any file a test opened: the
    // lines come before the message when both go to one terminal.
    std::fflush(nullptr);
    write_message();
    end_by(number);
}

void install_handlers() {
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    // The alternate stack lets the handler run after a stack overflow.
    action.sa_flags = SA_ONSTACK;
    // A second fault inside the handler then ends the program at once.
    action.sa_mask = fatal_signal_set();
    for (const fatal_signal &known : fatal_signals)
        sigaction(known.number, &action, nullptr);
}

// The alternate signal stack of one thread, given back when the thread ends.
class alternate_stack {
  public:
    alternate_stack() {
        stack_t current{};
        // A sanitizer or the program may have given the thread one already.
        if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
            return;
        std::size_t size = std::max<std::size_t>(SIGSTKSZ, 64 * 1024);
        memory_ = std::malloc(size);
        if (memory_ == nullptr)
            return;
        stack_t ours{};
        ours.ss_sp = memory_;
        ours.ss_size = size;
        if (sigaltstack(&ours, nullptr) != 0) {
            std::free(memory_);
            memory_ = nullptr;
        }
    }
    ~alternate_stack() {
        if (memory_ == nullptr)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        std::free(memory_);
    }
    alternate_stack(const alternate_stack &) = delete;
    alternate_stack &operator=(const alternate_stack &) = delete;

  private:
    void *memory_ = nullptr;
};

// Clears the record when the body returns, and also when it throws.
class running_test {
  public:
    explicit running_test(const char *description) { running_description = description; }
    ~running_test() { running_description = nullptr; }
    running_test(const running_test &) = delete;
    running_test &operator=(const running_test &) = delete;
};

} // namespace

void run_test_body(const func_t &test) {
    static const bool handlers_installed = (install_handlers(), true);
    (void)handlers_installed;
    thread_local alternate_stack stack;
    running_test running(test.description);
    call_test_body(test);
}

} // namespace test_t_internal
