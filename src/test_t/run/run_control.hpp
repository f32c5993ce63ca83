// How a run goes beside its plan: it may stop starting tests after the first
// failure (fail fast). Set once before the run from the run's settings; read
// by the step that every runner shares (run_one) and by the summary.
#ifndef TEST_T_RUN_CONTROL_HPP
#define TEST_T_RUN_CONTROL_HPP

#include <cstddef>
#include <cstdint>
#include <vector>
#include <string>

namespace test_t_internal {

struct planned_test;

namespace run_control {

struct choices {
    // After the first failed test, no new test of the plan starts.
    bool fail_fast = false;
    // Only failed tests' lines and the run's summary reach the report.
    bool brief = false;
    // The plan runs this many times, each round reported as a run.
    std::size_t rounds = 1;
};

// Before a run; the choices hold until the next call.
void choose(const choices &chosen);
const choices &chosen();

// Whether `test` (null: a test outside a plan, which always starts) may
// start now. A test refused is noted as not run, for the summary.
bool may_start(const planned_test *test);

// A test failed: with fail fast, no later test starts.
void test_failed();

// The tests of this run that fail fast kept from starting.
std::size_t not_run_count();

// The summary's list of the tests that did not run, in plan order; nothing
// when every test ran.
void write_not_run();

// Around one test of a brief run: the test's lines are held and written
// when it ends only if it failed. Nothing without brief.
class held_test {
  public:
    held_test();
    ~held_test();
    held_test(const held_test &) = delete;
    held_test &operator=(const held_test &) = delete;

  private:
    bool on_;
};

// Around lines that frame a run (its header, a worker's header and
// summary): a brief run drops them.
class framing_lines {
  public:
    framing_lines();
    ~framing_lines();
    framing_lines(const framing_lines &) = delete;
    framing_lines &operator=(const framing_lines &) = delete;

  private:
    bool on_;
    std::string *before_ = nullptr;
};

// Before round `round` (from 1) of a run of several: a line names it, and
// the counts and the failed list start afresh, so that each round's
// summary is its own.
void start_round(std::size_t round);

// After the last round: a line for each test that failed in some rounds and
// passed in others.
void write_flaky();

// The tests of `tests` in an order that only `seed` decides (the same on
// every machine), written as the report's first line.
void shuffle(std::vector<planned_test> &tests, std::uint64_t seed);

// A seed for a shuffle that was given none: from the clock, never 0.
std::uint64_t seed_from_clock();

// A new run of a plan starts: every test may start again.
void start_run();

} // namespace run_control
} // namespace test_t_internal

#endif
