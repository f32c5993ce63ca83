// A GoogleTest fixture that gives each test the run state of a fresh process
// and puts the previous state back afterwards, since the framework keeps all
// of it in globals.
#ifndef TEST_T_UNIT_FRAMEWORK_GLOBALS_HPP
#define TEST_T_UNIT_FRAMEWORK_GLOBALS_HPP

#include "test_t_core.h"

#include <gtest/gtest.h>

namespace unit {

struct run_state_snapshot {
    size_t count_pass_local, count_fail_local, count_pass_global, count_fail_global;
    size_t *count_pass_test, *count_fail_test;
    FILE **f_ou_th;
    size_t parallel_nb;
    bool is_parallel_nb, ordered, unicolour, removelog;
    char *savelog, *timeunit;
    size_t width;
    bool is_width, help, some_thing_wrong;

    static run_state_snapshot take() {
        return {::count_pass_local,
                ::count_fail_local,
                ::count_pass_global,
                ::count_fail_global,
                ::count_pass_test,
                ::count_fail_test,
                ::f_ou_th,
                ::parallel_nb,
                ::is_parallel_nb,
                ::ordered,
                ::unicolour,
                ::removelog,
                ::savelog,
                ::timeunit,
                ::width,
                ::is_width,
                ::help,
                ::some_thing_wrong};
    }

    void put_back() const {
        ::count_pass_local = count_pass_local;
        ::count_fail_local = count_fail_local;
        ::count_pass_global = count_pass_global;
        ::count_fail_global = count_fail_global;
        ::count_pass_test = count_pass_test;
        ::count_fail_test = count_fail_test;
        ::f_ou_th = f_ou_th;
        ::parallel_nb = parallel_nb;
        ::is_parallel_nb = is_parallel_nb;
        ::ordered = ordered;
        ::unicolour = unicolour;
        ::removelog = removelog;
        ::savelog = savelog;
        ::timeunit = timeunit;
        ::width = width;
        ::is_width = is_width;
        ::help = help;
        ::some_thing_wrong = some_thing_wrong;
    }
};

// The initial values of a process that has not parsed a command line.
inline run_state_snapshot initial_run_state() {
    static char ms[] = "ms";
    return {0,     0,     0,     0,       nullptr, nullptr, nullptr, 0,     false,
            false, false, false, nullptr, ms,      80,      false,   false, false};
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
