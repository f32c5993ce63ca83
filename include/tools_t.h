/* Typed tools shared by the test framework and test code: the eleven element
 * types, their three-way comparison and array copy, the text of a value,
 * array extrema and elapsed-time arithmetic. */
#ifndef TOOLS_T_H
#define TOOLS_T_H

/* Every public header includes this one first, so that a compiler set to an
 * older standard stops here with one line that names the one needed. */
#if defined(__cplusplus)
#if __cplusplus < 201703L
#error "test_t needs C++17 or later: compile with -std=c++17 (or a later standard)"
#endif
#elif !defined(__STDC_VERSION__) || __STDC_VERSION__ < 201112L
#error "test_t needs C11 or later: compile with -std=c11 (or a later standard)"
#endif

/* What the declarations below use: size_t, bool and a complete struct
 * timespec, which the elapsed-time functions take by value. */
#include <stddef.h>
#include <time.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The element of TYPE_STRING is a pointer to a NUL-terminated text. The name
 * is one token so that `const test_t_text *` means "pointer to const pointer". */
typedef char *test_t_text;

/* Every typed family is stamped out from this one list: X(TAG, element type). */
#define TEST_T_TAGS(X)                                                                             \
    X(TYPE_CHAR, char)                                                                             \
    X(TYPE_U_CHAR, unsigned char)                                                                  \
    X(TYPE_INT, int)                                                                               \
    X(TYPE_U_INT, unsigned int)                                                                    \
    X(TYPE_L_INT, long int)                                                                        \
    X(TYPE_U_L_INT, unsigned long int)                                                             \
    X(TYPE_SIZE_T, size_t)                                                                         \
    X(TYPE_FLOAT, float)                                                                           \
    X(TYPE_DOUBLE, double)                                                                         \
    X(TYPE_L_DOUBLE, long double)                                                                  \
    X(TYPE_STRING, test_t_text)

/* The subset with unsigned element types (set-theoretic families). */
#define TEST_T_UNSIGNED_TAGS(X)                                                                    \
    X(TYPE_U_CHAR, unsigned char)                                                                  \
    X(TYPE_U_INT, unsigned int)                                                                    \
    X(TYPE_U_L_INT, unsigned long int)                                                             \
    X(TYPE_SIZE_T, size_t)

/* The subset with floating element types. */
#define TEST_T_FLOATING_TAGS(X)                                                                    \
    X(TYPE_FLOAT, float)                                                                           \
    X(TYPE_DOUBLE, double)                                                                         \
    X(TYPE_L_DOUBLE, long double)

/* COMPARE_N_<TAG>(a, b) takes untyped pointers so that it is a qsort
 * comparator as it is; COPY_ARRAY_<TAG>(destination, source, n);
 * MAX_ARRAY_<TAG>, MIN_ARRAY_<TAG>, ARG_MAX_ARRAY_<TAG> and ARG_MIN_ARRAY_<TAG>
 * take (array, n). Every file that includes this header declares all of them,
 * so each is declared in few tokens: the names of one type share its typedef. */
#define TEST_T_DECLARE_TOOLS_(TAG, T)                                                              \
    typedef T test_t_extremum_##TAG(const T *, size_t);                                            \
    typedef size_t test_t_position_##TAG(const T *, size_t);                                       \
    test_t_comparison COMPARE_N_##TAG;                                                             \
    void COPY_ARRAY_##TAG(T *, const T *, size_t);                                                 \
    char *TAG##_TO_STR(T);                                                                         \
    test_t_extremum_##TAG MAX_ARRAY_##TAG, MIN_ARRAY_##TAG;                                        \
    test_t_position_##TAG ARG_MAX_ARRAY_##TAG, ARG_MIN_ARRAY_##TAG;
typedef int(test_t_comparison)(const void *, const void *);
TEST_T_TAGS(TEST_T_DECLARE_TOOLS_)
#undef TEST_T_DECLARE_TOOLS_

double diff_timespec_seconds(struct timespec end, struct timespec start);
double diff_timespec_milliseconds(struct timespec end, struct timespec start);
long diff_timespec_nanoseconds(struct timespec end, struct timespec start);

#ifdef __cplusplus
}
#endif

#endif
