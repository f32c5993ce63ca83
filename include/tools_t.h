/* Typed tools shared by the test framework and test code: the eleven element
 * types, their three-way comparison and array copy, the text of a value,
 * array extrema and elapsed-time arithmetic. */
#ifndef TOOLS_T_H
#define TOOLS_T_H

#include <stdbool.h>
#include <stddef.h>
#include <time.h>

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

/* COMPARE_N_<TAG> takes untyped pointers so that it is a qsort comparator as it is. */
#define TEST_T_DECLARE_TOOLS_(TAG, T)                                                              \
    int COMPARE_N_##TAG(const void *a, const void *b);                                             \
    void COPY_ARRAY_##TAG(T *destination, const T *source, size_t n);                              \
    char *TAG##_TO_STR(T value);                                                                   \
    T MAX_ARRAY_##TAG(const T *array, size_t n);                                                   \
    T MIN_ARRAY_##TAG(const T *array, size_t n);                                                   \
    size_t ARG_MAX_ARRAY_##TAG(const T *array, size_t n);                                          \
    size_t ARG_MIN_ARRAY_##TAG(const T *array, size_t n);
TEST_T_TAGS(TEST_T_DECLARE_TOOLS_)
#undef TEST_T_DECLARE_TOOLS_

double diff_timespec_seconds(struct timespec end, struct timespec start);
double diff_timespec_milliseconds(struct timespec end, struct timespec start);
long diff_timespec_nanoseconds(struct timespec end, struct timespec start);

#ifdef __cplusplus
}
#endif

#endif
