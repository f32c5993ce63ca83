// The seam between the run and its outputs: the runners and the checks tell
// records (run_records.hpp) to the listeners, which format them. The text
// report is written by the runners' step functions themselves (their bytes
// are the framework's contract, and a passing check's line is written in
// place, on the hot path); every other output listens here: the JUnit file,
// TAP, the trace, the time limit.
//
// Listeners are added and removed only while no run is under way; a parallel
// run starts its threads after that, so the threads read the list without a
// lock. The events of one test come from the thread that runs it, in the
// order test_started, check_failed / test_skipped, test_ended.
#ifndef TEST_T_RUN_EVENTS_HPP
#define TEST_T_RUN_EVENTS_HPP

#include "run_records.hpp"

#include <cstddef>
#include <cstdint>

namespace test_t_internal::events {

class listener {
  public:
    virtual ~listener() = default;
    // True for a listener that needs what each test writes through
    // TEST_STREAM: the run then captures it (in bounded memory) and hands it
    // over in test_end::output.
    virtual bool wants_test_output() const { return false; }

    virtual void run_started(const run_start &run) { (void)run; }
    // A worker of a parallel run starts taking tests, or has run its last.
    virtual void worker_started(std::size_t worker, std::int64_t at_ns) {
        (void)worker;
        (void)at_ns;
    }
    virtual void worker_ended(std::size_t worker, std::int64_t at_ns) {
        (void)worker;
        (void)at_ns;
    }
    virtual void test_started(const test_info &test) { (void)test; }
    virtual void check_failed(const test_info &test, const check_failure &failure) {
        (void)test;
        (void)failure;
    }
    virtual void test_skipped(const test_info &test, const skip &where) {
        (void)test;
        (void)where;
    }
    virtual void test_ended(const test_end &end) { (void)end; }
    // A disabled test that the run leaves out (it has no start nor end);
    // told after run_started, from the thread that runs the plan.
    virtual void test_disabled(const test_info &test) { (void)test; }
    virtual void run_ended(const run_end &run) { (void)run; }
    // The run is about to end before its summary. Told from a thread of the
    // framework's own, never from a signal handler, while tests may still
    // run on other threads: `running` are the tests that had not ended.
    virtual void run_aborted(const run_abort &abort, const test_info *running,
                             std::size_t running_count) {
        (void)abort;
        (void)running;
        (void)running_count;
    }
};

// At most a few listen at once; a full list ignores one more.
void listen(listener &l);
void stop_listening(listener &l);
// True while some listener listens: the runners skip building records when
// nobody reads them.
bool anyone_listens();

// Nanoseconds of CLOCK_MONOTONIC, the clock of every record.
std::int64_t monotonic_ns();

// What the runners and the checks tell. The test events build the calling
// thread's current test from the plan (its id and position) and keep it
// until the test ends: `worker` is the worker's index, 0 in a sequential run.
void run_started(std::size_t planned, std::size_t workers);
void worker_started(std::size_t worker);
void worker_ended(std::size_t worker);
void test_started(const char *description, std::size_t worker);
void check_failed(const check_failure &failure);
void test_skipped(const skip &where);
void test_ended(std::size_t passed_checks, std::size_t failed_checks, std::int64_t elapsed_ns);
// The test that the calling thread runs did not reach its end (it ran in a
// child process that crashed, exited or ran past the time limit): its
// coming test_ended carries `result`.
void test_ends_as(verdict result);
// In a process forked to run one test: the events go to `l` alone from now
// on (it hands them to the runner), the capture of the test's output stays
// as it was.
void listen_only(listener &l);
void test_disabled(const char *description, std::string_view id, std::size_t position);
void run_ended(std::size_t tests, std::size_t passed, std::size_t failed);
void run_aborted(verdict result, const char *reason, std::string_view message);

} // namespace test_t_internal::events

#endif
