/* permutation_t: arrays of n elements of one type held in a record, their
 * translation into ranks 0 to n - 1 (the set-theoretic form) and the tests
 * that an array is a permutation. Records belong to the caller, who frees
 * `array` and then the record. */
#ifndef PERMUTATION_T_H
#define PERMUTATION_T_H

#include "tools_t.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TEST_T_DECLARE_PERMUTATION_RECORD_(TAG, T)                                                 \
    typedef struct PERMUTATION_##TAG {                                                             \
        size_t size;                                                                               \
        T *array;                                                                                  \
    } PERMUTATION_##TAG;
TEST_T_TAGS(TEST_T_DECLARE_PERMUTATION_RECORD_)
#undef TEST_T_DECLARE_PERMUTATION_RECORD_

/* CREATE_PERMUTATION_<TAG> leaves the elements for the caller to fill; it
 * returns null for n = 0 or when memory runs out. The translation returns
 * null for a null record or when memory runs out; a position that no rank
 * reaches (a NaN, or floating values chained within the tolerance) holds n. */
#define TEST_T_DECLARE_PERMUTATION_(TAG, T)                                                        \
    PERMUTATION_##TAG *CREATE_PERMUTATION_##TAG(size_t n);                                         \
    PERMUTATION_TYPE_SIZE_T *TRANSLATE_TO_SET_THEORIC_SIZE_T_##TAG(const PERMUTATION_##TAG *p);    \
    bool IS_PERMUTATION_##TAG(const PERMUTATION_##TAG *p);
TEST_T_TAGS(TEST_T_DECLARE_PERMUTATION_)
#undef TEST_T_DECLARE_PERMUTATION_

/* True when the elements are 0 to size - 1, each once, in any order. */
#define TEST_T_DECLARE_PERMUTATION_SET_THEORIC_(TAG, T)                                            \
    bool IS_PERMUTATION_SET_THEORIC_##TAG(const PERMUTATION_##TAG *p);
TEST_T_UNSIGNED_TAGS(TEST_T_DECLARE_PERMUTATION_SET_THEORIC_)
#undef TEST_T_DECLARE_PERMUTATION_SET_THEORIC_

#ifdef __cplusplus
}
#endif

#endif
