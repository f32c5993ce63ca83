// The record of which test runs on which thread, and since when. Anything
// that must name the running tests while the run is ending abnormally (a
// crash, a termination signal, exit() in a body, a time limit) reads it; the
// reads are lock-free and allocation-free, so a signal handler may make them.
#ifndef TEST_T_GUARD_RUNNING_TESTS_HPP
#define TEST_T_GUARD_RUNNING_TESTS_HPP

#include "test_t_core.h"

#include <cstddef>
#include <cstdint>

namespace test_t_internal::guard {

// One test being run, as seen at the moment of the read.
struct running_test {
    const char *description;
    // The thread's index in the run's tables (thread[i]), -1 on a thread
    // without one (the thread of a sequential run).
    long thread;
    // When the body started, in nanoseconds of CLOCK_MONOTONIC.
    std::int64_t started_ns;
    // The test runs in a child process that this thread supervises: the
    // supervisor keeps the time limit.
    bool supervised;
};

// Calls the body of `test` with the test recorded as running on the calling
// thread; the record is cleared when the body returns or throws.
void run_recorded(const func_t &test);

// The same for a test whose body runs in a child process: calls
// `supervise(test)`, which starts and supervises that child.
void run_supervised(const func_t &test, void (*supervise)(const func_t &));

// Copies up to `capacity` of the tests running now into `out` and gives how
// many it copied. Safe in a signal handler.
std::size_t running_tests(running_test *out, std::size_t capacity);

// The test that the calling thread is running; false between bodies and on a
// thread that runs no test (one that a test body started). Signal-safe.
bool running_on_this_thread(running_test &out);

// On a thread that a test body started: records which test started it (null
// when none was running on the starting thread).
void started_by_test(const char *description);

// The description of the test that started the calling thread, null on a
// thread that no test started. Signal-safe.
const char *started_by();

// Nanoseconds of CLOCK_MONOTONIC now, as the records count them.
std::int64_t monotonic_ns();

} // namespace test_t_internal::guard

#endif
