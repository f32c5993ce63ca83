// Deciding and counting expectations.
#include "test_t.h"

#include "counting.hpp"
#include "expectation.hpp"

using test_t_internal::expect_plain;
using test_t_internal::holds;
using test_t_internal::operation;

using test_t_internal::count_for_test;
using test_t_internal::count_plain;

// Turns each expectation into one bool and hands it to a counting function: the plain forms go
// through count_plain or expect_plain, the _name forms pass their name argument on to
// count_for_test. The false forms negate the condition first, so an expectation that holds reaches
// the counters as true whichever form was used.
bool expected_true_f(bool cond) {
    return count_plain(cond);
}
bool expected_true_f_name(bool cond, const char *name) {
    return count_for_test(cond, name);
}
bool expected_false_f(bool cond) {
    return count_plain(!cond);
}
bool expected_false_f_name(bool cond, const char *name) {
    return count_for_test(!cond, name);
}

// The plain form gives expect_plain the operands themselves, while the _name form decides with
// holds and passes on only the verdict.
#define TEST_T_DEFINE_EXPECTATION_(OP, TAG, T)                                                     \
    bool expected_##OP##_##TAG(T a, T b) {                                                         \
        return expect_plain(operation::OP, a, b);                                                  \
    }                                                                                              \
    bool expected_##OP##_name_##TAG(T a, T b, const char *name) {                                  \
        return count_for_test(holds(operation::OP, a, b), name);                                   \
    }
#define TEST_T_DEFINE_EXPECTATIONS_(TAG, T) TEST_T_OPERATIONS(TEST_T_DEFINE_EXPECTATION_, TAG, T)
TEST_T_TAGS(TEST_T_DEFINE_EXPECTATIONS_)
