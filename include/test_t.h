/* test_t: define test cases with TEST, check values with the EXPECT_ and
 * ASSERT_ macros, and hand the command line to run_all_tests_args. */
#ifndef TEST_T_H
#define TEST_T_H

#include "test_t_core.h"

/* ---- Defining tests ------------------------------------------------------- */

#ifdef __cplusplus
#define TEST_T_C_LINKAGE_ extern "C"
#else
#define TEST_T_C_LINKAGE_
#endif

/* The number of a test is its place among the TEST definitions of its file;
 * __COUNTER__ is expanded once here and pasted into every name below. */
#define TEST(name) TEST_T_DEFINE_(name, __COUNTER__)
#define TEST_T_DEFINE_(name, n) TEST_T_DEFINE_NUMBERED_(name, n)
#define TEST_T_DEFINE_NUMBERED_(name, n)                                                           \
    TEST_T_C_LINKAGE_ void TEST_##name##____##n(void);                                             \
    TEST_T_C_LINKAGE_ __attribute__((constructor)) void append_test_##name##n(void);               \
    TEST_T_C_LINKAGE_ __attribute__((constructor)) void append_test_##name##n(void) {              \
        append_func(TEST_##name##____##n, "TEST(" #name "): test N\302\260 " #n "|");              \
    }                                                                                              \
    TEST_T_C_LINKAGE_ void TEST_##name##____##n(void)

#define TEST_STREAM test_t_stream()

/* Every expectation macro is one statement built on this one: the check
 * decides and writes the pass line; a failure writes its block and fail line
 * (and returns from the test body when the expectation is fatal). */
#define TEST_T_CHECK_(passed, write_failure, is_fatal)                                             \
    do {                                                                                           \
        if (!(passed)) {                                                                           \
            write_failure;                                                                         \
            if (is_fatal)                                                                          \
                return;                                                                            \
        }                                                                                          \
    } while (0)

#define TEST_T_CONDITION_(truth, cond, is_fatal)                                                   \
    TEST_T_CHECK_(                                                                                 \
        test_t_check_##truth((cond) ? true : false, __func__),                                     \
        test_t_report_condition(__FILE__, __LINE__, __func__, #cond, TEST_T_ACTUAL_##truth##_),    \
        is_fatal)
#define TEST_T_ACTUAL_true_ false
#define TEST_T_ACTUAL_false_ true

/* a and b are evaluated once to decide and, on failure only, once more for
 * their texts. */
#define TEST_T_COMPARE_(OP, op_text, TAG, a, b, is_fatal)                                          \
    TEST_T_CHECK_(test_t_check_##OP##_##TAG((a), (b), __func__),                                   \
                  test_t_report_comparison(__FILE__, __LINE__, __func__, #a, op_text, #b,          \
                                           TAG##_TO_STR(a), TAG##_TO_STR(b),                       \
                                           TEST_T_OWNED_TEXT_##TAG),                               \
                  is_fatal)

#define EXPECT_TRUE(cond) TEST_T_CONDITION_(true, cond, 0)
#define ASSERT_TRUE(cond) TEST_T_CONDITION_(true, cond, 1)
#define EXPECT_FALSE(cond) TEST_T_CONDITION_(false, cond, 0)
#define ASSERT_FALSE(cond) TEST_T_CONDITION_(false, cond, 1)

#define EXPECT_EQ(TAG, a, b) TEST_T_COMPARE_(EQ, "==", TAG, a, b, 0)
#define EXPECT_NE(TAG, a, b) TEST_T_COMPARE_(NE, "!=", TAG, a, b, 0)
#define EXPECT_LT(TAG, a, b) TEST_T_COMPARE_(LT, "<", TAG, a, b, 0)
#define EXPECT_GT(TAG, a, b) TEST_T_COMPARE_(GT, ">", TAG, a, b, 0)
#define EXPECT_LE(TAG, a, b) TEST_T_COMPARE_(LE, "<=", TAG, a, b, 0)
#define EXPECT_GE(TAG, a, b) TEST_T_COMPARE_(GE, ">=", TAG, a, b, 0)
#define ASSERT_EQ(TAG, a, b) TEST_T_COMPARE_(EQ, "==", TAG, a, b, 1)
#define ASSERT_NE(TAG, a, b) TEST_T_COMPARE_(NE, "!=", TAG, a, b, 1)
#define ASSERT_LT(TAG, a, b) TEST_T_COMPARE_(LT, "<", TAG, a, b, 1)
#define ASSERT_GT(TAG, a, b) TEST_T_COMPARE_(GT, ">", TAG, a, b, 1)
#define ASSERT_LE(TAG, a, b) TEST_T_COMPARE_(LE, "<=", TAG, a, b, 1)
#define ASSERT_GE(TAG, a, b) TEST_T_COMPARE_(GE, ">=", TAG, a, b, 1)

/* The message is a string literal joined to the banner at compile time.
 * A skipped test stops where it is skipped; the skip counts as neither a pass
 * nor a failure. */
#define SKIP(message)                                                                              \
    do {                                                                                           \
        test_t_report_skip(unicolour ? "===== SKIP" message                                        \
                                     : "\033[0;32m===== SKIP" message "\033[0m",                   \
                           __FILE__, __LINE__, __func__);                                          \
        return;                                                                                    \
    } while (0)

#endif
