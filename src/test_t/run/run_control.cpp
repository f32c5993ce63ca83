/*
 * Holds the choices of a run and applies them as tests start, fail and end. Under fail fast a
 * failure sets the stop flag, and may_start then refuses later planned tests and collects them for
 * the not-run list. Under brief, held_test and framing_lines point held_report at buffers of the
 * calling thread: the first is written out after a failure, the second is discarded. Over several
 * rounds, failures are tallied per test, and the partial tallies become the flaky lines. The
 * choices are read without a lock, so choose has to come before any worker starts.
 */
#include "run_control.hpp"

#include "report_line.hpp"
#include "report_lines.hpp"
#include "run_plan.hpp"
#include "test_t_core.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <utility>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace test_t_internal::run_control {

namespace {

choices current;
// Set by the first failure of a fail-fast run; workers read it before each
// test.
std::atomic<bool> stopped{false};
// Guards not_run, which several workers may append to at once.
std::mutex not_run_mutex;
std::vector<const planned_test *> not_run;

// The held lines of the test on this thread, and whether it failed.
thread_local std::string held_lines;
thread_local bool held_test_failed = false;
thread_local std::string dropped_lines;

// Rounds in which each test of the plan failed, for a run of several.
std::mutex rounds_mutex;
// Keyed by address: the tallies add up over rounds only while the plan's tests stay in place.
std::map<const planned_test *, std::size_t> failed_rounds;

void forget_failed_list() {
    for (failed_t *node = failed_l; node != nullptr;) {
        // The successor is read before the node that holds it is freed.
        failed_t *next = node->next;
        std::free(node->description);
        std::free(node);
        node = next;
    }
    failed_l = nullptr;
}

} // namespace

void choose(const choices &chosen) {
    current = chosen;
}

const choices &chosen() {
    return current;
}

bool may_start(const planned_test *test) {
    if (!current.fail_fast || test == nullptr || !stopped.load(std::memory_order_acquire))
        return true;
    // The lock is taken only for a refused test; a test that may start costs at most the atomic
    // load.
    std::lock_guard<std::mutex> hold(not_run_mutex);
    not_run.push_back(test);
    return false;
}

void test_failed() {
    held_test_failed = true;
    // Reads the calling thread's planned test, so a failure outside a plan has no tally.
    if (current.rounds > 1 && planned_test_running != nullptr) {
        std::lock_guard<std::mutex> hold(rounds_mutex);
        ++failed_rounds[planned_test_running];
    }
    if (current.fail_fast)
        stopped.store(true, std::memory_order_release);
}

std::size_t not_run_count() {
    std::lock_guard<std::mutex> hold(not_run_mutex);
    return not_run.size();
}

void write_not_run() {
    std::vector<const planned_test *> tests;
    {
        // Copied under the lock, so that sorting and writing happen without holding it.
        std::lock_guard<std::mutex> hold(not_run_mutex);
        tests = not_run;
    }
    if (tests.empty())
        return;
    // Workers take tests in turn: the list says them in the plan's order.
    std::sort(tests.begin(), tests.end(),
              [](const planned_test *a, const planned_test *b) { return a < b; });
    line()
        .marker(red, "===== NOT RUN")
        .text(" ")
        .number(tests.size())
        .text(" tests, listed below (fail fast):\n")
        .write();
    for (const planned_test *test : tests)
        line()
            .marker(red, "===== NOT RUN")
            .text(" ")
            .maybe_null(test->node->description)
            .text("\n")
            .write();
    line().marker(reset, report_lines::rule).text("\n").write();
}

held_test::held_test() : on_(current.brief) {
    if (!on_)
        return;
    held_lines.clear();
    held_test_failed = false;
    held_report = &held_lines;
}

held_test::~held_test() {
    if (!on_)
        return;
    held_report = nullptr;
    // Decided at scope exit, so a test whose body ends its thread is covered by the unwinding too.
    if (held_test_failed)
        write_report(held_lines.data(), held_lines.size());
    held_lines.clear();
    held_test_failed = false;
}

framing_lines::framing_lines() : on_(current.brief) {
    if (!on_)
        return;
    // The earlier target is kept and put back by the destructor, so this scope may sit inside a
    // held test.
    before_ = held_report;
    held_report = &dropped_lines;
}

framing_lines::~framing_lines() {
    if (!on_)
        return;
    held_report = before_;
    dropped_lines.clear();
}

void start_round(std::size_t round) {
    // Only the first round clears the tallies; later rounds add to them, while the counts and the
    // failed list below restart every time.
    if (round == 1) {
        std::lock_guard<std::mutex> hold(rounds_mutex);
        failed_rounds.clear();
    }
    forget_failed_list();
    count_pass_global = 0;
    count_fail_global = 0;
    line()
        .marker(green, report_lines::rule)
        .text(" Round ")
        .number(round)
        .text(" of ")
        .number(current.rounds)
        .text(".\n")
        .write();
}

void write_flaky() {
    std::lock_guard<std::mutex> hold(rounds_mutex);
    for (const auto &[test, failed] : failed_rounds) {
        // Failing every round is steady, not flaky, and a test that never failed has no entry. Of
        // 3 rounds, 1 or 2 failures give a line, 3 give none.
        if (failed == current.rounds)
            continue;
        line()
            .marker(red, "flaky:")
            .text(" ")
            .maybe_null(test->node->description)
            .text(": failed ")
            .number(failed)
            .text(" of ")
            .number(current.rounds)
            .text(" rounds\n")
            .write();
    }
}

namespace {

// splitmix64: small, fast and the same everywhere, unlike the standard
// library's distributions.
std::uint64_t next_random(std::uint64_t &state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

void shuffle(std::vector<planned_test> &tests, std::uint64_t seed) {
    std::uint64_t state = seed;
    // Fisher-Yates from the back: position i - 1 swaps with one of 0 to i - 1, possibly itself.
    // Lists of zero or one test skip the loop, so the modulus is at least 2.
    for (std::size_t i = tests.size(); i > 1; --i) {
        std::size_t j = static_cast<std::size_t>(next_random(state) % i);
        std::swap(tests[i - 1], tests[j]);
    }
    line()
        .marker(green, report_lines::rule)
        .text(" Shuffled with seed ")
        .number(static_cast<unsigned long>(seed))
        .text(".\n")
        .write();
}

std::uint64_t seed_from_clock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t state = static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL +
                          static_cast<std::uint64_t>(now.tv_nsec);
    // Short enough to type again.
    std::uint64_t seed = next_random(state) % 100000;
    // Zero becomes 1, so the result lies between 1 and 99999.
    return seed == 0 ? 1 : seed;
}

void start_run() {
    // Belongs before the first may_start of the run, or a stop left by the run before would refuse
    // its tests.
    stopped.store(false, std::memory_order_relaxed);
    std::lock_guard<std::mutex> hold(not_run_mutex);
    not_run.clear();
}

} // namespace test_t_internal::run_control
