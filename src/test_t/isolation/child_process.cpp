// The child's side of an isolated test: it runs the body as the runner
// would, with the runner's streams, and tells the runner what the
// listeners must know. It never returns into the runner's code, nor runs
// the program's exit handlers or flushes the runner's buffers: it ends with
// _exit after writing out its own report.
#include "isolated_run.hpp"

#include "../check/counting.hpp"
#include "../guard/child_processes.hpp"
#include "../guard/fatal_signals.hpp"
#include "../guard/guard.hpp"
#include "../guard/message.hpp"
#include "../guard/running_tests.hpp"
#include "../report/report_line.hpp"
#include "../report/run_events.hpp"
#include "../run/run_state.hpp"
#include "child_records.hpp"

#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

// Declared by the sanitizers' runtimes when one is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace test_t_internal::isolation {

namespace {

int runner_pipe = -1;
// Threads that the body starts may fail checks at once.
std::mutex pipe_lock;

void send(record_writer &record) {
    std::string_view bytes = record.finished();
    std::lock_guard<std::mutex> hold(pipe_lock);
    guard::write_all(runner_pipe, bytes.data(), bytes.size());
}

// The test's TEST_STREAM output, when a listener captures it: sent in
// pieces, the last one before the end.
std::string output;
constexpr std::size_t output_piece = 64 * 1024;

void send_output() {
    if (output.empty())
        return;
    record_writer record(record_kind::output);
    record.text(output);
    send(record);
    output.clear();
}

void keep_output(const char *data, std::size_t size) {
    output.append(data, size);
    if (output.size() >= output_piece)
        send_output();
}

class to_runner : public events::listener {
  public:
    void check_failed(const events::test_info &, const events::check_failure &failure) override {
        record_writer record(record_kind::check_failed);
        send(write_failure(record, failure));
    }
    void test_skipped(const events::test_info &, const events::skip &where) override {
        record_writer record(record_kind::skipped);
        send(write_skip(record, where));
    }
};

to_runner forwarder;

// The counters that the body moves, as the child saw them at its start.
struct counts {
    size_t passed_in_run;
    size_t failed_in_run;
    size_t passed_in_slot;
    size_t failed_in_slot;
};

size_t in_slot(const size_t *table) {
    size_t slot = this_test_position;
    return table != nullptr && slot < per_test_slots
               ? __atomic_load_n(&table[slot], __ATOMIC_RELAXED)
               : 0;
}

counts counts_now() {
    return {__atomic_load_n(&count_pass_local, __ATOMIC_RELAXED),
            __atomic_load_n(&count_fail_local, __ATOMIC_RELAXED), in_slot(count_pass_test),
            in_slot(count_fail_test)};
}

counts at_start{};

// What the threads that the body started counted goes where the runner
// would have added it: the test's counters.
void fold_in(const foreign_counts &others) {
    if (!is_parallel_nb) {
        count_pass_local += others.passed;
        count_fail_local += others.failed;
        return;
    }
    size_t slot = this_test_position;
    if (slot < per_test_slots && count_pass_test != nullptr && count_fail_test != nullptr) {
        count_pass_test[slot] += others.passed;
        count_fail_test[slot] += others.failed;
    }
}

[[noreturn]] void end_child(int status) {
    send_output();
    guard::flush_child_report();
    _exit(status);
}

// exit() in the body: the first exit handler to run, since the child
// registered it last. The program's other handlers belong to the runner.
void on_exit_in_child(int status, void *) {
    if (!guard::in_isolated_child())
        return;
    record_writer record(record_kind::called_exit);
    record.number(static_cast<std::uint64_t>(static_cast<unsigned>(status)));
    send(record);
    end_child(status);
}

// A sanitizer that ends the child (its report on standard error) ends it
// without exit handlers: what the test reported goes out first.
void on_sanitizer_death() {
    send_output();
    guard::flush_child_report();
}

// pthread_exit on the test's thread (or its cancellation) unwinds through
// here: the child ends on the way, rather than unwind into the runner's loop.
struct ends_on_the_way_out {
    bool returned = false;
    ~ends_on_the_way_out() {
        if (returned)
            return;
        record_writer ended(record_kind::thread_exited);
        send(ended);
        end_child(0);
    }
};

} // namespace

void run_in_child(const func_t &test, int pipe_out) {
    guard::now_isolated_child();
    setpgid(0, 0);
    runner_pipe = pipe_out;
    at_start = counts_now();
    on_exit(on_exit_in_child, nullptr);
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(on_sanitizer_death);
    if (events::anyone_listens())
        events::listen_only(forwarder);
    if (test_output_sink != nullptr)
        test_output_sink = keep_output;
    test_record *record = running_record;
    {
        ends_on_the_way_out thread_end;
        guard::give_alternate_stack();
        guard::run_recorded(test);
        thread_end.returned = true;
    }
    if (record != nullptr)
        fold_in(end_test(*record));
    counts at_end = counts_now();
    count_moves moves;
    moves.passed_in_run = at_end.passed_in_run - at_start.passed_in_run;
    moves.failed_in_run = at_end.failed_in_run - at_start.failed_in_run;
    moves.passed_in_slot = at_end.passed_in_slot - at_start.passed_in_slot;
    moves.failed_in_slot = at_end.failed_in_slot - at_start.failed_in_slot;
    send_output();
    record_writer finished(record_kind::finished);
    send(write_moves(finished, moves));
    end_child(0);
}

} // namespace test_t_internal::isolation
