// A test framework runs code that is broken by definition, and the report is
// its product: a crash must not take the lines already written with it.
#include "fatal_signals.hpp"

#include "abnormal_end.hpp"
#include "default_action.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace test_t_internal::guard {

namespace {

constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void on_fatal_signal(int number) {
    message line;
    line.text("test_t: ").signal(number);
    running_test mine{};
    running_test any[1];
    if (running_on_this_thread(mine))
        line.text(" in ").test(mine);
    else if (const char *starter = started_by())
        line.text(" in ").text(starter).text(", on a thread that it started");
    else if (running_tests(any, 1) != 0)
        line.text(" on a thread that runs no test, while running ").running_now(false);
    else
        line.text(" outside any test");
    end_run_abnormally(line.end(), ending{number, 0});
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

} // namespace

void take_fatal_signals() {
    // Holding the others back makes a second fault inside the handler end
    // the program at once; the alternate stack lets the handler run after a
    // stack overflow.
    take_each_if_default(fatal_signals, on_fatal_signal, SA_ONSTACK);
}

void give_alternate_stack() {
    thread_local alternate_stack stack;
}

} // namespace test_t_internal::guard
