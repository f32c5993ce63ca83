/* test_t: define test cases with TEST, check values with the EXPECT_ and
 * ASSERT_ macros, and hand the command line to run_all_tests_args. */
#ifndef TEST_T_H
#define TEST_T_H

#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h> /* the framework's own sleep has the POSIX signature */

#include "tools_t.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Registry ------------------------------------------------------------ */

typedef struct func_t {
    char *description;
    void (*func)(void);
    struct func_t *next;
} func_t;

typedef struct failed_t {
    char *description;
    struct failed_t *next;
} failed_t;

extern func_t *f_beging;
extern size_t count_tests;
extern failed_t *failed_l;
extern size_t count_pass_local;
extern size_t count_fail_local;
extern size_t count_pass_global;
extern size_t count_fail_global;
extern size_t *count_pass_test;
extern size_t *count_fail_test;
extern size_t *count_pass_thread;
extern size_t *count_fail_thread;
extern failed_t **thread_test_failed_l;
extern func_t *current_fn;
extern pthread_t *id_thread_self;
extern FILE **f_ou_th;
extern char **log_name_file_thrd;
extern size_t parallel_nb;
extern bool is_parallel_nb;
extern bool ordered;
extern bool unicolour;
extern bool removelog;
extern char *savelog;
extern char *timeunit;
extern size_t width;
extern bool is_width;
extern bool progress;
extern bool help;
extern bool some_thing_wrong;
extern char *default_timeunit;
extern char *default_savelog;

extern pthread_mutex_t mut_global_list_fail;
extern pthread_mutex_t mut_current_test;
extern pthread_mutex_t mut_count_pass_global;
extern pthread_mutex_t mut_count_fail_global;
extern pthread_mutex_t mut_count_pass_local;
extern pthread_mutex_t mut_count_fail_local;

void append_func(void (*func)(void), const char *description);
void append_failed_list(failed_t **list, const char *description);
void clear_all_func(func_t **list);
void purge_tests(void);
long id_of_thread_executed(void);

/* ---- Command line --------------------------------------------------------- */

void run_all_tests_args(int argc, char **argv);
void parse_options(int argc, char **argv);
void usage(int argc, char **argv);
char *extract_string_after_equal_symbole_in_string(char *arg);
long extract_num_after_equal_symbole_in_string(const char *arg);

/* ---- Sequential and selective runs ---------------------------------------- */

void run_all_tests(void);
void head_run(size_t count, struct timespec *start);
void execute_all(func_t *list);
void begin_execute_func(const char *description, struct timespec *start);
void end_execute_func(const char *description, struct timespec start);
void stat_end_run(size_t count, struct timespec start);
void list_failed_test(failed_t *list);

void run_some_tests(size_t count, ...);
void run_some_tests_ordered(size_t count, ...);
void run_all_tests_exept(size_t count, ...);
void execute_one_test(func_t *list, size_t position);
void execute_some_tests_ordered(func_t *list, size_t count, size_t *positions);
void execute_all_tests_exept(func_t *list, size_t count, size_t *excluded);
bool is_in_array(size_t *array, size_t count, size_t value);

/* ---- Parallel run --------------------------------------------------------- */

void run_all_tests_parallel(size_t parallel_nb);
void init_parallel_test_(void);
void *run_parallel_tests(void *arg);
void execute_test_parallel(size_t index);
void head_all_parallel_run(struct timespec *start);
void head_parallel_run(struct timespec *start, size_t index);
void begin_execute_func_parallel(const char *description, struct timespec *start, size_t index);
void end_execute_func_parallel(const char *description, struct timespec start, size_t index);
void stat_end_parallel_run(size_t count, struct timespec start, size_t index);
void stat_end_all_parallel_run(size_t count, struct timespec start);
void final_parallel_test_(void);
void *run_progress_tests(void *arg);
void progress_test_(void);
void gotoxy(int x, int y);
/* sleep(unsigned int) is defined by the framework as a busy wait; its
 * declaration comes from <unistd.h>. */

/* ---- Expectation functions ------------------------------------------------ */

bool expected_true_f(bool cond);
bool expected_true_f_name(bool cond, const char *name);
bool expected_false_f(bool cond);
bool expected_false_f_name(bool cond, const char *name);
long extract_num__f(const char *text);

/* X(OP, operator text) for the six comparisons. */
#define TEST_T_OPERATIONS(X, TAG, T)                                                               \
    X(EQ, TAG, T) X(NE, TAG, T) X(LT, TAG, T) X(GT, TAG, T) X(LE, TAG, T) X(GE, TAG, T)

#define TEST_T_DECLARE_EXPECTATION_(OP, TAG, T)                                                    \
    bool expected_##OP##_##TAG(T a, T b);                                                          \
    bool expected_##OP##_name_##TAG(T a, T b, const char *name);
#define TEST_T_DECLARE_EXPECTATIONS_(TAG, T) TEST_T_OPERATIONS(TEST_T_DECLARE_EXPECTATION_, TAG, T)
TEST_T_TAGS(TEST_T_DECLARE_EXPECTATIONS_)
#undef TEST_T_DECLARE_EXPECTATIONS_
#undef TEST_T_DECLARE_EXPECTATION_

/* ---- What the macros write ------------------------------------------------ */

/* The stream that a test body's lines belong to: the worker's log in an
 * ordered parallel run, standard output otherwise. */
FILE *test_t_stream(void);
void test_t_report_pass(const char *func);
void test_t_report_fail(const char *func);
void test_t_report_condition(const char *file, int line, const char *func, const char *text,
                             bool actual);
/* Frees the two value texts when `owned` is set. */
void test_t_report_comparison(const char *file, int line, const char *func, const char *text_a,
                              const char *op, const char *text_b, char *value_a, char *value_b,
                              bool owned);
void test_t_report_skip(const char *banner, const char *file, int line, const char *func);

#ifdef __cplusplus
}
#endif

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

/* Every expectation macro is one statement built on this one: decide,
 * then write the pass line, or the failure block and the fail line (and
 * return from the test body when the expectation is fatal). */
#define TEST_T_CHECK_(passed, write_failure, is_fatal)                                             \
    do {                                                                                           \
        if (passed) {                                                                              \
            test_t_report_pass(__func__);                                                          \
        } else {                                                                                   \
            write_failure;                                                                         \
            test_t_report_fail(__func__);                                                          \
            if (is_fatal)                                                                          \
                return;                                                                            \
        }                                                                                          \
    } while (0)

#define TEST_T_CONDITION_(truth, cond, is_fatal)                                                   \
    TEST_T_CHECK_(                                                                                 \
        is_parallel_nb ? expected_##truth##_f_name((cond) ? true : false, __func__)                \
                       : expected_##truth##_f((cond) ? true : false),                              \
        test_t_report_condition(__FILE__, __LINE__, __func__, #cond, TEST_T_ACTUAL_##truth##_),    \
        is_fatal)
#define TEST_T_ACTUAL_true_ false
#define TEST_T_ACTUAL_false_ true

/* a and b are evaluated once to decide and, on failure only, once more for
 * their texts. */
#define TEST_T_COMPARE_(OP, op_text, TAG, a, b, is_fatal)                                          \
    TEST_T_CHECK_(is_parallel_nb ? expected_##OP##_name_##TAG((a), (b), __func__)                  \
                                 : expected_##OP##_##TAG((a), (b)),                                \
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
