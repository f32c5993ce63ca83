// Who counts an expectation where: the slow path of counting.hpp, the records
// of the running tests, and the hand-over of a test's ownership to the
// threads that its body starts.
#include "counting.hpp"

#include "guard/guard.hpp"

#include "run_status.hpp"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <dlfcn.h>
#include <string_view>

namespace test_t_internal {

// A record is open while its test runs: its generation is odd then, and a
// thread counts into it only with the generation of the test that owns the
// thread. Its runner pays two stores to open it and a store and a load to
// end it; the lock is taken only when some other thread has counted.
struct test_record {
    std::atomic<std::uint64_t> generation{0};
    // Set by a thread that is about to count; read by the runner as it ends
    // the test (store, then load, on each side: one of them sees the other).
    std::atomic<bool> touched{false};
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    foreign_counts counts;
    // thread[i] for worker i's record, -1 for the sequential run's.
    long runner = -1;
};

test_record sequential_record;
pthread_mutex_t per_test_tables_lock = PTHREAD_MUTEX_INITIALIZER;
__thread test_record *running_record = nullptr;

namespace {

// Given to a thread when it starts, from the thread that started it.
__thread test_owner inherited_owner;

std::atomic<size_t> failed_outside{0};

bool is_open(std::uint64_t generation) {
    return generation % 2 == 1;
}

// Counts into the record when the owner's test still runs.
bool count_into(const test_owner &by, bool passed) {
    test_record &record = *by.record;
    pthread_mutex_lock(&record.lock);
    record.touched.store(true);
    bool open = record.generation.load() == by.generation;
    if (open)
        ++(passed ? record.counts.passed : record.counts.failed);
    pthread_mutex_unlock(&record.lock);
    return open;
}

enum class counted { for_owner, outside, no_owner };

// A thread that a test started counts for that test, and for no other once
// it has ended, whatever the run. In a sequential run the test that runs owns
// the expectations of every other thread (a pool that main made, say).
counted count_for_owner(bool passed) {
    test_owner by = owner_of_this_thread();
    if (by.record == nullptr)
        return counted::no_owner;
    return count_into(by, passed) ? counted::for_owner : counted::outside;
}

void count_outside(bool passed) {
    if (passed)
        return;
    failed_outside.fetch_add(1);
    run_status::expectation_failed_outside();
}

void add_atomically(size_t &counter) {
    __atomic_fetch_add(&counter, 1, __ATOMIC_RELAXED);
}

// A test function is named TEST_<name>____<n>. Any other name (a function
// that a thread started by a test body runs, say) names no test: reading a
// number out of it would count into some other test's slot.
bool names_a_test(std::string_view name) {
    std::size_t mark = name.rfind("____");
    return name.substr(0, 5) == "TEST_" && mark != std::string_view::npos &&
           mark + 4 < name.size() &&
           name.find_first_not_of("0123456789", mark + 4) == std::string_view::npos;
}

// Leaked on purpose, like sequential_record: a thread that a test started may
// count into its record until the process ends.
std::deque<test_record> &worker_records() {
    static auto *records = new std::deque<test_record>();
    return *records;
}

} // namespace

test_owner owner_of_this_thread() {
    if (running_record != nullptr)
        return {running_record, running_record->generation.load(std::memory_order_relaxed)};
    if (inherited_owner.record != nullptr)
        return inherited_owner;
    std::uint64_t generation = sequential_record.generation.load();
    if (is_open(generation))
        return {&sequential_record, generation};
    return {};
}

bool owner_runs(const test_owner &owner) {
    return owner.record != nullptr && is_open(owner.generation) &&
           owner.record->generation.load() == owner.generation;
}

long runner_index(const test_owner &owner) {
    return owner.record == nullptr ? -1 : owner.record->runner;
}

void open_test(test_record &record) {
    record.touched.store(false, std::memory_order_relaxed);
    std::uint64_t generation = record.generation.load(std::memory_order_relaxed);
    if (!is_open(generation))
        record.generation.store(generation + 1, std::memory_order_release);
    running_record = &record;
}

foreign_counts end_test(test_record &record) {
    running_record = nullptr;
    std::uint64_t generation = record.generation.load(std::memory_order_relaxed);
    if (!is_open(generation))
        return {};
    record.generation.store(generation + 1);
    if (!record.touched.load())
        return {};
    pthread_mutex_lock(&record.lock);
    foreign_counts counts = record.counts;
    record.counts = {};
    pthread_mutex_unlock(&record.lock);
    return counts;
}

void prepare_worker_records(size_t workers) {
    std::deque<test_record> &records = worker_records();
    while (records.size() < workers) {
        records.emplace_back();
        records.back().runner = static_cast<long>(records.size() - 1);
    }
}

test_record &worker_record(size_t index) {
    return worker_records()[index];
}

bool count_elsewhere(bool passed) {
    if (running_record != nullptr) {
        // A worker's body calls a plain expectation function itself: the
        // run-wide counters, which the workers share.
        add_atomically(passed ? count_pass_local : count_fail_local);
        return passed;
    }
    counted where = count_for_owner(passed);
    if (where == counted::no_owner && !run_status::run_under_way()) {
        // A direct call from a thread outside any run keeps counting in the
        // run-wide counters, as it always has. During a run they are the next
        // test's, which such a thread must not touch.
        add_atomically(passed ? count_pass_local : count_fail_local);
    }
    if (where != counted::for_owner)
        count_outside(passed);
    return passed;
}

bool count_elsewhere_for_test(bool passed, const char *name) {
    // A sequential test's body calls a _name variant itself: the test's own
    // counters.
    if (running_record == &sequential_record)
        return count_plain(passed);
    counted where = running_record != nullptr ? counted::no_owner : count_for_owner(passed);
    if (where == counted::no_owner && name != nullptr && names_a_test(name)) {
        long number = extract_num__f(name);
        pthread_mutex_lock(&per_test_tables_lock);
        size_t *table = passed ? count_pass_test : count_fail_test;
        bool counted_in_table =
            table != nullptr && number >= 0 && static_cast<size_t>(number) < per_test_slots;
        if (counted_in_table)
            add_atomically(table[number]);
        pthread_mutex_unlock(&per_test_tables_lock);
        if (counted_in_table)
            return passed;
    }
    if (where != counted::for_owner)
        count_outside(passed);
    return passed;
}

bool write_while_owner_runs(bool (*write)(void *, const char *, std::size_t, long), void *context,
                            const char *data, std::size_t size) {
    test_owner by = inherited_owner;
    if (by.record == nullptr || by.record->runner < 0)
        return false;
    test_record &record = *by.record;
    pthread_mutex_lock(&record.lock);
    // As count_into: the runner that ends the test meanwhile sees the mark
    // and waits for the lock.
    record.touched.store(true);
    bool written =
        record.generation.load() == by.generation && write(context, data, size, record.runner);
    pthread_mutex_unlock(&record.lock);
    return written;
}

size_t expectations_failed_outside() {
    return failed_outside.load();
}

namespace {

// What a started thread runs first: it takes its owner, then runs the
// program's own start routine.
struct owned_start {
    void *(*routine)(void *);
    void *argument;
    test_owner by;
    const char *test;
};

void *start_owned(void *start) {
    owned_start own = *static_cast<owned_start *>(start);
    std::free(start);
    inherited_owner = own.by;
    guard::thread_started_for(own.test);
    return own.routine(own.argument);
}

} // namespace

} // namespace test_t_internal

// A sanitizer runtime that is linked into the program (clang's) defines
// pthread_create as a weak alias of its own interceptor, which our definition
// takes the place of; calling the interceptor keeps the sanitizer aware of
// the thread. Elsewhere the next definition after ours is the C library's (or
// a shared sanitizer runtime's).
extern "C" __attribute__((weak)) int
__interceptor_pthread_create(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

namespace {

using create_function = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

create_function real_pthread_create() {
    static const create_function real =
        __interceptor_pthread_create != nullptr
            ? __interceptor_pthread_create
            : reinterpret_cast<create_function>(dlsym(RTLD_NEXT, "pthread_create"));
    return real;
}

} // namespace

int test_t_internal::create_framework_thread(pthread_t *thread, void *(*routine)(void *),
                                             void *argument) {
    create_function real = real_pthread_create();
    return real == nullptr ? EAGAIN : real(thread, nullptr, routine, argument);
}

// The library's own pthread_create, in place of the C library's for the whole
// program (std::thread comes here too): a thread that a test body starts, or
// that such a thread starts, is owned by that test, so that its expectations
// count for it. Threads started outside any test are created unchanged.
extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes,
                              void *(*routine)(void *), void *argument) {
    using namespace test_t_internal;
    create_function real = real_pthread_create();
    if (real == nullptr)
        return EAGAIN;
    test_owner by = inherited_owner;
    if (running_record != nullptr)
        by = {running_record, running_record->generation.load(std::memory_order_relaxed)};
    if (by.record == nullptr)
        return real(thread, attributes, routine, argument);
    auto *start = static_cast<owned_start *>(std::malloc(sizeof(owned_start)));
    if (start == nullptr)
        return real(thread, attributes, routine, argument);
    *start = {routine, argument, by, guard::test_of_this_thread()};
    int error = real(thread, attributes, start_owned, start);
    if (error != 0)
        std::free(start);
    return error;
}
