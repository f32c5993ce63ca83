// Counting expectations and tests, exactly, whatever thread makes them.
//
// The thread that runs a test's body counts into that test's counters with
// plain (relaxed, uncontended) writes: it is the only one that writes them
// while the test runs. Any other thread (one that the body started, or one of
// the program's own) counts through the slow path: into the record of the
// test that owns it, folded into the test's counters when the test ends, or,
// when no test owns it, as a failure outside any test, which fails the run.
#ifndef TEST_T_COUNTING_HPP
#define TEST_T_COUNTING_HPP

#include "run_state.hpp"
#include "test_t_core.h"

#include <cstdint>
#include <pthread.h>

namespace test_t_internal {

// Adds one to `counter`, holding `mutex` around the increment during a
// parallel run; a sequential run takes no lock.
inline void add_one(size_t &counter, pthread_mutex_t &mutex) {
    if (!is_parallel_nb) {
        ++counter;
        return;
    }
    pthread_mutex_lock(&mutex);
    ++counter;
    pthread_mutex_unlock(&mutex);
}

// What the threads other than a test's runner count for that test while it
// runs.
struct test_record;
extern test_record sequential_record;

// The record of the test whose body the calling thread runs, null on any
// other thread. (__thread, unlike thread_local, costs no wrapper call. The
// initial-exec model puts it at a fixed offset from the thread pointer: the
// library is linked into the program, or into a library loaded with it, and
// code built as position-independent would otherwise reach it through a
// call, around which every check saves its registers.)
extern __thread test_record *running_record __attribute__((tls_model("initial-exec")));

// The test that a thread works for: the record of the runner that runs it,
// and which of that record's tests (a record serves every test its runner
// runs, one after another).
struct test_owner {
    test_record *record = nullptr;
    std::uint64_t generation = 0;
    bool operator==(const test_owner &other) const {
        return record == other.record && generation == other.generation;
    }
};

// The owner of the calling thread. On a test's runner: the test it runs. On
// a thread that a test's body started (or a thread of such a thread): that
// test, for good, also once it has ended. During a sequential run, on a
// thread that no test started (one of a pool that main made, say): the test
// that runs. No owner (a null record) otherwise.
test_owner owner_of_this_thread();

// True while the owner's test runs.
bool owner_runs(const test_owner &owner);

// The index of the runner of the owner's test in the run's tables (thread[i]),
// -1 for the runner of a sequential run.
long runner_index(const test_owner &owner);

// On a thread that a test started, while that test runs on a worker:
// write(context, data, size, i) with i the worker's index, holding the test's
// record so that the test cannot end meanwhile (the worker's log stays open
// while the write lasts). False, with nothing written, otherwise, or when
// `write` gives false.
bool write_while_owner_runs(bool (*write)(void *, const char *, std::size_t, long), void *context,
                            const char *data, std::size_t size);

// Held by a thread that no test owns while it counts into the per-test tables
// by a test function's name, and by the main thread while it releases the
// tables: such a thread may still run when the run ends.
extern pthread_mutex_t per_test_tables_lock;

struct foreign_counts {
    size_t passed = 0;
    size_t failed = 0;
};

// The calling thread starts running the body of a test with `record`, which
// it owns until it ends the test.
void open_test(test_record &record);
// The test ends: what other threads counted for it, to be added to its own
// counts. Nothing counts into the record afterwards.
foreign_counts end_test(test_record &record);

// The record of worker `index`; prepare_worker_records makes those of
// `workers` workers before they start. Records live as long as the process,
// so that a thread a test started may outlive the test, and even the run.
void prepare_worker_records(size_t workers);
test_record &worker_record(size_t index);

bool count_elsewhere(bool passed);
bool count_elsewhere_for_test(bool passed, const char *name);

// Adds one to a counter that only the calling thread writes while its test
// runs: a relaxed load and store, no read-modify-write, yet no data race with
// a thread that reads it meanwhile.
inline void add_one_uncontended(size_t &counter) {
    __atomic_store_n(&counter, __atomic_load_n(&counter, __ATOMIC_RELAXED) + 1, __ATOMIC_RELAXED);
}

// True on the thread that runs the body of a sequential run's test: it
// counts into the run-wide counters with plain stores.
inline bool counts_in_place() {
    return running_record == &sequential_record;
}

// The counters of the plain expectation functions.
inline bool count_plain(bool passed) {
    if (!counts_in_place())
        return count_elsewhere(passed);
    add_one_uncontended(passed ? count_pass_local : count_fail_local);
    return passed;
}

// The counters of the _name variants: the per-test tables of a parallel run.
inline bool count_for_test(bool passed, const char *name) {
    size_t slot = this_test_position;
    // Only a worker that runs a test has a slot, and only it reads the
    // tables here: they outlive its tests.
    if (slot == no_test)
        return count_elsewhere_for_test(passed, name);
    size_t *table = passed ? count_pass_test : count_fail_test;
    if (slot >= per_test_slots || table == nullptr)
        return count_elsewhere_for_test(passed, name);
    add_one_uncontended(table[slot]);
    return passed;
}

// Starts a thread of the framework's own (a watch, a timer): no test owns
// it, even when it is started from inside a test body.
int create_framework_thread(pthread_t *thread, void *(*routine)(void *), void *argument);

// Failed expectations that no test owned, since the process started.
size_t expectations_failed_outside();

} // namespace test_t_internal

#endif
