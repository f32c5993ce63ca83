// A GoogleTest fixture that gives each test the run state of a fresh process
// and puts the previous state back afterwards, since the framework keeps all
// of it in globals.
#ifndef TEST_T_UNIT_FRAMEWORK_GLOBALS_HPP
#define TEST_T_UNIT_FRAMEWORK_GLOBALS_HPP

#include "test_t_core.h"

#include <gtest/gtest.h>

namespace unit {

// The counters, the parallel run's tables and the options: every run global
// but the registered tests (a test program's own), the failed list (the
// framework never resets it either), the fixed defaults and the mutexes. Each
// use defines UNIT_SNAPSHOT_FIELD(type, name, initial value) and expands
// UNIT_SNAPSHOT_FIELDS.
#define UNIT_SNAPSHOT_registry(type, name, ...)
#define UNIT_SNAPSHOT_count(type, name, ...) UNIT_SNAPSHOT_FIELD(type, name, __VA_ARGS__)
#define UNIT_SNAPSHOT_parallel(type, name, ...) UNIT_SNAPSHOT_FIELD(type, name, __VA_ARGS__)
#define UNIT_SNAPSHOT_option(type, name, ...) UNIT_SNAPSHOT_FIELD(type, name, __VA_ARGS__)
#define UNIT_SNAPSHOT_fixed(type, name, ...)
#define UNIT_SNAPSHOT_mutex(type, name, ...)
#define UNIT_SNAPSHOT_GROUP_(group, type, name, ...) UNIT_SNAPSHOT_##group(type, name, __VA_ARGS__)
#define UNIT_SNAPSHOT_FIELDS TEST_T_RUN_GLOBALS(UNIT_SNAPSHOT_GROUP_)

struct run_state_snapshot {
#define UNIT_SNAPSHOT_FIELD(type, name, ...) type name = __VA_ARGS__;
    UNIT_SNAPSHOT_FIELDS
#undef UNIT_SNAPSHOT_FIELD

    static run_state_snapshot take() {
        run_state_snapshot snapshot;
#define UNIT_SNAPSHOT_FIELD(type, name, ...) snapshot.name = ::name;
        UNIT_SNAPSHOT_FIELDS
#undef UNIT_SNAPSHOT_FIELD
        return snapshot;
    }

    void put_back() const {
#define UNIT_SNAPSHOT_FIELD(type, name, ...) ::name = name;
        UNIT_SNAPSHOT_FIELDS
#undef UNIT_SNAPSHOT_FIELD
    }
};

// The initial values of a process that has not parsed a command line.
inline run_state_snapshot initial_run_state() {
    return {};
}

template <class Base = ::testing::Test> class framework_globals_base : public Base {
  protected:
    void SetUp() override {
        saved_ = run_state_snapshot::take();
        initial_run_state().put_back();
    }
    void TearDown() override { saved_.put_back(); }

  private:
    run_state_snapshot saved_{};
};

using framework_globals = framework_globals_base<>;

} // namespace unit

#endif
