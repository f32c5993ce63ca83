// Deciding and counting expectations.
#include "test_t.h"

#include "counting.hpp"
#include "run_state.hpp"

#include <string_view>

namespace {

enum class operation { EQ, NE, LT, GT, LE, GE };

constexpr bool holds(operation op, int c) {
    switch (op) {
    case operation::EQ:
        return c == 0;
    case operation::NE:
        return c != 0;
    case operation::LT:
        return c < 0;
    case operation::GT:
        return c > 0;
    case operation::LE:
        return c <= 0;
    case operation::GE:
        return c >= 0;
    }
    return false;
}

bool count(bool passed) {
    if (passed)
        test_t_internal::add_one(count_pass_local, mut_count_pass_local);
    else
        test_t_internal::add_one(count_fail_local, mut_count_fail_local);
    return passed;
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

// The slot of a test in the per-test tables: the position of the test that the
// calling worker runs, or else the number in the test function's name.
bool count_for_test(bool passed, const char *name) {
    using namespace test_t_internal;
    size_t slot = this_test_position;
    if (slot == no_test && name != nullptr && names_a_test(name)) {
        long number = extract_num__f(name);
        slot = number < 0 ? no_test : static_cast<size_t>(number);
    }
    size_t *table = passed ? count_pass_test : count_fail_test;
    if (table != nullptr && slot < per_test_slots)
        ++table[slot];
    return passed;
}

} // namespace

bool expected_true_f(bool cond) {
    return count(cond);
}
bool expected_true_f_name(bool cond, const char *name) {
    return count_for_test(cond, name);
}
bool expected_false_f(bool cond) {
    return count(!cond);
}
bool expected_false_f_name(bool cond, const char *name) {
    return count_for_test(!cond, name);
}

#define TEST_T_DEFINE_EXPECTATION_(OP, TAG, T)                                                     \
    bool expected_##OP##_##TAG(T a, T b) {                                                         \
        return count(holds(operation::OP, COMPARE_N_##TAG(&a, &b)));                               \
    }                                                                                              \
    bool expected_##OP##_name_##TAG(T a, T b, const char *name) {                                  \
        return count_for_test(holds(operation::OP, COMPARE_N_##TAG(&a, &b)), name);                \
    }
#define TEST_T_DEFINE_EXPECTATIONS_(TAG, T) TEST_T_OPERATIONS(TEST_T_DEFINE_EXPECTATION_, TAG, T)
TEST_T_TAGS(TEST_T_DEFINE_EXPECTATIONS_)
