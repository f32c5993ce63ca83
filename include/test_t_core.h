/* The run state and functions of test_t without the macros for writing tests:
 * for code that drives or inspects the framework (and may use another test
 * framework's macros at the same time). Test files include test_t.h. */
#ifndef TEST_T_CORE_H
#define TEST_T_CORE_H

/* tools_t.h first: it checks the language standard before anything else.
 * <stdio.h> gives FILE and the functions a test body writes to TEST_STREAM
 * with; <pthread.h> the thread and mutex types of the run globals. */
#include "tools_t.h"

#include <pthread.h>
#include <stdio.h>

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

/* The run globals, one entry each: X(group, type, name, initial value). The
 * initial value is last and may hold commas (a mutex initializer), so an X
 * macro takes it as `...`. The groups:
 *   registry  the registered tests, their number and the failed list;
 *   count     the expectation and test counters;
 *   parallel  what a parallel run sets up: the hand-out pointer, the per-test
 *             and per-thread tables, the thread logs, whether a bar is drawn;
 *   option    what the command line sets;
 *   fixed     the options' default texts;
 *   mutex     the locks of a parallel run.
 * This list declares them here, defines them in the library and lets tests
 * take and restore a snapshot of them. */
#define TEST_T_RUN_GLOBALS(X)                                                                      \
    X(registry, func_t *, f_beging, NULL)                                                          \
    X(registry, size_t, count_tests, 0)                                                            \
    X(registry, failed_t *, failed_l, NULL)                                                        \
    X(count, size_t, count_pass_local, 0)                                                          \
    X(count, size_t, count_fail_local, 0)                                                          \
    X(count, size_t, count_pass_global, 0)                                                         \
    X(count, size_t, count_fail_global, 0)                                                         \
    X(parallel, size_t *, count_pass_test, NULL)                                                   \
    X(parallel, size_t *, count_fail_test, NULL)                                                   \
    X(parallel, size_t *, count_pass_thread, NULL)                                                 \
    X(parallel, size_t *, count_fail_thread, NULL)                                                 \
    X(parallel, failed_t **, thread_test_failed_l, NULL)                                           \
    X(parallel, func_t *, current_fn, NULL)                                                        \
    X(parallel, pthread_t *, id_thread_self, NULL)                                                 \
    X(parallel, FILE **, f_ou_th, NULL)                                                            \
    X(parallel, char **, log_name_file_thrd, NULL)                                                 \
    X(parallel, bool, progress, false)                                                             \
    X(option, size_t, parallel_nb, 0)                                                              \
    X(option, bool, is_parallel_nb, false)                                                         \
    X(option, bool, ordered, false)                                                                \
    X(option, bool, unicolour, false)                                                              \
    X(option, bool, removelog, false)                                                              \
    X(option, char *, savelog, NULL)                                                               \
    X(option, char *, timeunit, (char *)"ms")                                                      \
    X(option, size_t, width, 80)                                                                   \
    X(option, bool, is_width, false)                                                               \
    X(option, bool, help, false)                                                                   \
    X(option, bool, some_thing_wrong, false)                                                       \
    X(option, bool, test_t_list, false)                                                            \
    X(option, char *, test_t_filter, NULL)                                                         \
    X(option, char *, test_t_junit_file, NULL)                                                     \
    X(fixed, char *, default_timeunit, (char *)"ms")                                               \
    X(fixed, char *, default_savelog, (char *)"log_all_tests")                                     \
    X(mutex, pthread_mutex_t, mut_global_list_fail, PTHREAD_MUTEX_INITIALIZER)                     \
    X(mutex, pthread_mutex_t, mut_current_test, PTHREAD_MUTEX_INITIALIZER)                         \
    X(mutex, pthread_mutex_t, mut_count_pass_global, PTHREAD_MUTEX_INITIALIZER)                    \
    X(mutex, pthread_mutex_t, mut_count_fail_global, PTHREAD_MUTEX_INITIALIZER)                    \
    X(mutex, pthread_mutex_t, mut_count_pass_local, PTHREAD_MUTEX_INITIALIZER)                     \
    X(mutex, pthread_mutex_t, mut_count_fail_local, PTHREAD_MUTEX_INITIALIZER)

#define TEST_T_DECLARE_RUN_GLOBAL_(group, type, name, ...) extern type name;
TEST_T_RUN_GLOBALS(TEST_T_DECLARE_RUN_GLOBAL_)
#undef TEST_T_DECLARE_RUN_GLOBAL_

void append_func(void (*func)(void), const char *description);
void append_failed_list(failed_t **list, const char *description);
void clear_all_func(func_t **list);
void purge_tests(void);
long id_of_thread_executed(void);

/* ---- Command line --------------------------------------------------------- */

void run_all_tests_args(int argc, char **argv);
/* 0 when the last run ran to its end, every test passed, the command line was
 * valid and the whole report was written; 1 otherwise. A test program's main
 * ends with `return test_t_status();`. Failures of earlier runs in the same
 * process count too. */
int test_t_status(void);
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
/* The framework's own sleep, a busy wait, in place of the system's (the
 * declaration is the one of <unistd.h>). */
unsigned int sleep(unsigned int seconds);

/* ---- Expectation functions ------------------------------------------------ */

bool expected_true_f(bool cond);
bool expected_true_f_name(bool cond, const char *name);
bool expected_false_f(bool cond);
bool expected_false_f_name(bool cond, const char *name);
long extract_num__f(const char *text);

/* X(OP, TAG, T) for the six comparisons, OP being EQ, NE, LT, GT, LE or GE. */
#define TEST_T_OPERATIONS(X, TAG, T)                                                               \
    X(EQ, TAG, T) X(NE, TAG, T) X(LT, TAG, T) X(GT, TAG, T) X(LE, TAG, T) X(GE, TAG, T)

/* ---- What the macros write ------------------------------------------------ */

/* The stream that a test body's lines belong to: the worker's log in an
 * ordered parallel run, standard output otherwise. */
FILE *test_t_stream(void);

/* An expectation's decision, through the plain expectation function or, while
 * a parallel run is under way, its _name variant; when it holds, also its pass
 * line. One call is then the whole of a passing expectation, and each macro
 * expands to little code. */
bool test_t_check_true(bool cond, const char *func);
bool test_t_check_false(bool cond, const char *func);

/* Every test file declares all of the typed families, so each name costs few
 * tokens: the names of one function type share its typedef, and each name is
 * written with its operation, so that only the tag is pasted. Per tag:
 *   bool expected_<OP>_<TAG>(T a, T b);
 *   bool expected_<OP>_name_<TAG>(T a, T b, const char *name);
 *   bool test_t_check_<OP>_<TAG>(T a, T b, const char *func);
 *   void test_t_report_comparison_<TAG>(const char *file, int line,
 *           const char *func, const char *text_a, const char *op,
 *           const char *text_b, T a, T b);
 * and for the floating tags (abs_error for ASSERT_NEAR and EXPECT_NEAR:
 * |a - b| <= abs_error):
 *   bool test_t_check_near_<TAG>(T a, T b, T abs_error, const char *func);
 *   void test_t_report_near_<TAG>(const char *file, int line, const char *func,
 *           const char *text_a, const char *text_b, const char *text_abs_error,
 *           T a, T b, T abs_error);
 * and for TYPE_FLOAT and TYPE_DOUBLE (EXPECT_FLOAT_EQ, EXPECT_DOUBLE_EQ: equal
 * within 4 units in the last place, a NaN never):
 *   bool test_t_check_ulps_<TAG>(T a, T b, const char *func);
 *   void test_t_report_ulps_<TAG>(const char *file, int line, const char *func,
 *           const char *text_a, const char *text_b, T a, T b);
 * The report functions write a failed expectation's block, then its fail
 * line; the block shows the compared values as <TAG>_TO_STR writes them, with
 * the control bytes of characters and strings escaped. */
#define TEST_T_DECLARE_FAMILIES_(TAG, T)                                                           \
    typedef bool test_t_plain_##TAG(T, T);                                                         \
    typedef bool test_t_decide_##TAG(T, T, const char *);                                          \
    test_t_plain_##TAG expected_EQ_##TAG, expected_NE_##TAG, expected_LT_##TAG, expected_GT_##TAG, \
        expected_LE_##TAG, expected_GE_##TAG;                                                      \
    test_t_decide_##TAG expected_EQ_name_##TAG, expected_NE_name_##TAG, expected_LT_name_##TAG,    \
        expected_GT_name_##TAG, expected_LE_name_##TAG, expected_GE_name_##TAG,                    \
        test_t_check_EQ_##TAG, test_t_check_NE_##TAG, test_t_check_LT_##TAG,                       \
        test_t_check_GT_##TAG, test_t_check_LE_##TAG, test_t_check_GE_##TAG;                       \
    void test_t_report_comparison_##TAG(const char *, int, const char *, const char *,             \
                                        const char *, const char *, T, T);
TEST_T_TAGS(TEST_T_DECLARE_FAMILIES_)
#undef TEST_T_DECLARE_FAMILIES_
#define TEST_T_DECLARE_NEAR_(TAG, T)                                                               \
    bool test_t_check_near_##TAG(T, T, T, const char *);                                           \
    void test_t_report_near_##TAG(const char *, int, const char *, const char *, const char *,     \
                                  const char *, T, T, T);
TEST_T_FLOATING_TAGS(TEST_T_DECLARE_NEAR_)
#undef TEST_T_DECLARE_NEAR_
#define TEST_T_ULP_TAGS(X)                                                                         \
    X(TYPE_FLOAT, float)                                                                           \
    X(TYPE_DOUBLE, double)
#define TEST_T_DECLARE_ULPS_(TAG, T)                                                               \
    test_t_decide_##TAG test_t_check_ulps_##TAG;                                                   \
    void test_t_report_ulps_##TAG(const char *, int, const char *, const char *, const char *, T,  \
                                  T);
TEST_T_ULP_TAGS(TEST_T_DECLARE_ULPS_)
#undef TEST_T_DECLARE_ULPS_

/* The checks without a tag. Each macro takes the texts of all of its
 * arguments as one string, as written (`texts`: "a, b" or "TYPE_INT, a, b"):
 * test_t_operand_text gives the k-th of them (from 1), split where the
 * preprocessor split them, until the calling thread splits another string.
 * The comparisons are numbered TEST_T_OP_EQ to TEST_T_OP_GE. */
const char *test_t_operand_text(const char *texts, int k);
#define TEST_T_OP_EQ 0
#define TEST_T_OP_NE 1
#define TEST_T_OP_LT 2
#define TEST_T_OP_GT 3
#define TEST_T_OP_LE 4
#define TEST_T_OP_GE 5
/* A scalar operand: `kind` is how it compares ('i' a signed integer, 'u' an
 * unsigned one, of `size` bytes after the integer promotions; 'f' floating, of
 * `size` bytes; 'p' an address), `shown` how a block writes it ('d' and 'u'
 * decimal, 'b' true or false, 'c' a character, 'f' a floating value with the
 * digits that tell any two of its type apart, 'p' an address, 's' an address
 * and the text there). Two of them compare as the language compares the two
 * values (the usual arithmetic conversions; a NaN is unordered). */
typedef struct test_t_value {
    char kind;
    char shown;
    unsigned char size;
    long double f;
    union {
        long long i;
        unsigned long long u;
        const volatile void *p;
    } as;
} test_t_value;
bool test_t_check_values(int op, const test_t_value *a, const test_t_value *b, const char *func);
void test_t_report_values(const char *file, int line, const char *func, const char *texts, int op,
                          const test_t_value *a, const test_t_value *b);
/* EXPECT_STREQ, STRNE, STRCASEEQ and STRCASENE (`how` 0 to 3): two null
 * pointers are equal, a null pointer and a text are not. */
bool test_t_check_strings(int how, const char *a, const char *b, const char *func);
void test_t_report_strings(const char *file, int line, const char *func, const char *texts, int how,
                           const char *a, const char *b);
/* TYPE_STRING with a C++ string object: texts of `size` bytes each. */
bool test_t_check_sized_texts(int op, const char *a, size_t size_a, const char *b, size_t size_b,
                              const char *func);
void test_t_report_sized_texts(const char *file, int line, const char *func, const char *text_a,
                               const char *op, const char *text_b, const char *a, size_t size_a,
                               const char *b, size_t size_b);
/* The values of a C++ check of any types, written on the calling thread
 * piece by piece: the first operand's pieces, test_t_shown_next, the
 * second's, then test_t_report_shown writes the block. A piece is a scalar,
 * a text to quote (escaped), a fixed text, or an object's bytes;
 * test_t_shown_stream is a std::ostream (as void *) whose output is a piece. */
void test_t_shown_value(const test_t_value *value);
void test_t_shown_chars(const char *data, size_t size);
void test_t_shown_piece(const char *text);
void test_t_shown_bytes(const void *data, size_t size);
void *test_t_shown_stream(void);
void test_t_shown_next(void);
void test_t_report_shown(const char *file, int line, const char *func, const char *texts, int op);

/* The message of a failing _MSG check or of a C++ `<<` message, collected on
 * the calling thread until the failure block shows it. */
void test_t_message_format(const char *format, ...) __attribute__((format(printf, 1, 2)));
void test_t_message_first(const char *format, ...) __attribute__((format(printf, 1, 2)));
void test_t_message_text(const char *text, size_t size);
void test_t_message_address(const volatile void *address);
/* An integer piece: `how` is 'b' (a bool, true or false), 'c' (a character,
 * one byte), 'd' (signed, the value converted back to long long) or 'u'. */
void test_t_message_integer(char how, unsigned long long value);
/* TEST_INFO's context lines: push returns the depth to pop back to. */
unsigned test_t_info_push(const char *format, ...) __attribute__((format(printf, 1, 2)));
void test_t_info_pop(unsigned *depth);
/* How many failure blocks the calling thread has written: a fixture's
 * set-up failed when the count moved. */
unsigned long test_t_failures_on_this_thread(void);

/* How many of them an ASSERT_ form wrote (it then left its function): a
 * GoogleTest fixture's body is left out after a fatal failure only. */
unsigned long test_t_fatal_failures_on_this_thread(void);
void test_t_count_fatal_failure(void);

/* A failure that the test states itself (FAIL, ADD_FAILURE, the throw
 * checks): the block "<file>:<line>:<func>(): Failure", then one line per
 * pair of `lines` (a label and a text, "<label>: <text>", or the text alone
 * when the label is null), the texts escaped; its check counted it. */
void test_t_report_lines(const char *file, int line, const char *func, const char *const *lines,
                         size_t pairs);
/* Inside a handler: the type of the exception being handled, and its what()
 * after ", what(): " when it has one, from malloc (released with free). */
char *test_t_describe_current_exception(void);

/* Called once each after the last test of the run that is under way, before
 * its summary, in the order given; then forgotten. */
void test_t_after_tests(void (*hook)(void));

/* The same for a condition and for the pointer checks. */
void test_t_report_condition(const char *file, int line, const char *func, const char *text,
                             bool actual);
void test_t_report_pointers(const char *file, int line, const char *func, const char *text_a,
                            const char *op, const char *text_b, const volatile void *a,
                            const volatile void *b);
void test_t_report_skip(const char *banner, const char *file, int line, const char *func);
/* SKIP: the banner is "===== SKIP" and the message (green unless the report
 * is plain), as a literal SKIP gives it or as the format makes it. */
void test_t_skip(const char *file, int line, const char *func, const char *message);
void test_t_report_skip_format(const char *file, int line, const char *func, const char *format,
                               ...) __attribute__((format(printf, 4, 5)));

/* What TEST registers: the test's body, and its description as the macro
 * spelled it with `counter` (the value of __COUNTER__ that named the test's
 * function). `tests_in_file` counts the tests of the calling file; the test's
 * number is that count, whatever else in the file uses __COUNTER__. */
void test_t_register_test(void (*func)(void), const char *description, long counter,
                          unsigned *tests_in_file);

/* What TEST_ALONE adds to TEST's registration: the test whose function is
 * `func` runs with no other test beside it in a parallel run. */
void test_t_run_alone(void (*func)(void));

/* A test whose body needs data of its own (a parameter, a row, a type's
 * instance): run(context) is its body. It is described
 * "TEST(<name>): test N° <n>|", n being its number in the calling file
 * (counted in `tests_in_file`, as test_t_register_test does). A `counter` of
 * 0 or more is the __COUNTER__ value in the body's function name
 * TEST_<name>____<counter>, which the report then shows with the number, as
 * TEST's; -1 for none. `function`, when not null, is the body's name in a
 * block that only knows the test (an exception that left the body); it must
 * stay valid. TEST_T_TEST_DISABLED in `flags`: the test does not run unless
 * the run asks for disabled tests; it is counted and listed as disabled. */
#define TEST_T_TEST_DISABLED 1u
void test_t_register_bound_test(void (*run)(void *), void *context, const char *name, long counter,
                                unsigned *tests_in_file, const char *function, unsigned flags);

/* TEST_EACH's row k: the bound test "<name>/<k>" whose body is run(row). */
void test_t_register_row(void (*run)(void *), void *row, const char *name, size_t k,
                         unsigned *tests_in_file, const char *function);

/* Death tests: a statement run in a forked child, which must end as
 * expected. The macro fills `expected`, `value`, `regex` and, in C++, the
 * predicate; test_t_death_fork returns true in the child, which runs the
 * statement and then calls test_t_death_returned (the statement returned, or
 * threw); in the parent, test_t_check_death waits for the child, takes what it
 * wrote to its standard error, decides, counts and writes the pass line;
 * test_t_report_death writes the block of a failed one. Both release what
 * the child left. */
enum test_t_death_kind {
    TEST_T_DEATH_ANY,       /* killed by a signal, or exited with a status other than 0 */
    TEST_T_DEATH_EXIT,      /* exited with status `value` */
    TEST_T_DEATH_SIGNAL,    /* killed by signal `value` */
    TEST_T_DEATH_PREDICATE, /* predicate(wait status) holds */
};
typedef struct test_t_death {
    enum test_t_death_kind expected;
    int value;
    bool (*predicate)(int wait_status);
    /* An extended regular expression that the child's standard error must
     * contain; null or empty: any text. `regex_copy`, when not null, is the
     * copy (from test_t_copy_text) that `regex` points into, released with
     * the rest. */
    const char *regex;
    char *regex_copy;
    /* Filled by test_t_death_fork and test_t_check_death. */
    int pid;
    int err_fd;
    int note_fd;
    int start_error;
    int wait_status;
    char ending;
    char *err;
} test_t_death;
bool test_t_death_fork(test_t_death *death);
/* `how` is 'r' when the statement returned, 't' when it threw. */
void test_t_death_returned(test_t_death *death, char how) __attribute__((noreturn));
/* The same as a cleanup of the child's scope: the statement left it. */
void test_t_death_left(test_t_death **death) __attribute__((noreturn));
bool test_t_check_death(test_t_death *death, const char *func);
void test_t_report_death(const char *file, int line, const char *func, const char *statement,
                         test_t_death *death);

/* A NUL-terminated copy of `size` bytes for a string operand that has no
 * terminator of its own (or does not outlive the expectation), and its release. */
char *test_t_copy_text(const char *data, size_t size);
void test_t_free_text(char *text);

#ifdef __cplusplus
}
#endif

#endif
