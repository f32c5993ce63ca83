// Deciding and counting expectations.
#include "test_t.h"

#include "counting.hpp"

namespace {

// Decides typed expectations in three steps: the tag's COMPARE_N_ function orders the two
// operands, holds turns that order into a verdict for the operation, and count_plain or
// count_for_test records it. The macro below pastes its OP argument after `operation::`, so the
// enumerators must be spelled as TEST_T_OPERATIONS spells them.
enum class operation { EQ, NE, LT, GT, LE, GE };

// Only the sign of `c` matters, so a comparison may return any magnitude: -7 satisfies LT, LE and
// NE.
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

} // namespace

using test_t_internal::count_for_test;
using test_t_internal::count_plain;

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

// The comparison receives pointers to the function's own parameters, which are valid only during
// the call.
#define TEST_T_DEFINE_EXPECTATION_(OP, TAG, T)                                                     \
    bool expected_##OP##_##TAG(T a, T b) {                                                         \
        return count_plain(holds(operation::OP, COMPARE_N_##TAG(&a, &b)));                         \
    }                                                                                              \
    bool expected_##OP##_name_##TAG(T a, T b, const char *name) {                                  \
        return count_for_test(holds(operation::OP, COMPARE_N_##TAG(&a, &b)), name);                \
    }
#define TEST_T_DEFINE_EXPECTATIONS_(TAG, T) TEST_T_OPERATIONS(TEST_T_DEFINE_EXPECTATION_, TAG, T)
TEST_T_TAGS(TEST_T_DEFINE_EXPECTATIONS_)
