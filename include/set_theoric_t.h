/* set_theoric_t: arrays that hold 0, 1, ..., n - 1 in this order, for the
 * unsigned element types. The record's size has the element type, so
 * TYPE_U_CHAR holds at most 255 elements and TYPE_U_INT at most 2^32 - 1.
 * Records belong to the caller, who frees `array` and then the record. */
#ifndef SET_THEORIC_T_H
#define SET_THEORIC_T_H

#include "tools_t.h"

#ifdef __cplusplus
extern "C" {
#endif

/* CREATE_SET_THEORIC_<TAG> returns null for n = 0, for an n that its size
 * cannot hold, and when memory runs out. IS_SET_THEORIC_<TAG> takes a
 * non-null record and is false for size 0. */
#define TEST_T_DECLARE_SET_THEORIC_(TAG, T)                                                        \
    typedef struct SET_THEORIC_##TAG {                                                             \
        T size;                                                                                    \
        T *array;                                                                                  \
    } SET_THEORIC_##TAG;                                                                           \
    SET_THEORIC_##TAG *CREATE_SET_THEORIC_##TAG(size_t n);                                         \
    bool IS_SET_THEORIC_##TAG(const SET_THEORIC_##TAG *s);
TEST_T_UNSIGNED_TAGS(TEST_T_DECLARE_SET_THEORIC_)
#undef TEST_T_DECLARE_SET_THEORIC_

#ifdef __cplusplus
}
#endif

#endif
