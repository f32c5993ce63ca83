// How a run goes beside its plan: it may stop starting tests after the first
// failure (fail fast). Set once before the run from the run's settings; read
// by the step that every runner shares (run_one) and by the summary.
#ifndef TEST_T_RUN_CONTROL_HPP
#define TEST_T_RUN_CONTROL_HPP

#include <cstddef>

namespace test_t_internal {

struct planned_test;

namespace run_control {

struct choices {
    // After the first failed test, no new test of the plan starts.
    bool fail_fast = false;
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

// A new run of a plan starts: every test may start again.
void start_run();

} // namespace run_control
} // namespace test_t_internal

#endif
