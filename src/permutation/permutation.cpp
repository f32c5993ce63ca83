// The permutation record of every tag, its translation into ranks and the
// permutation tests.
#include "permutation_t.h"

#include "record.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using test_t_internal::allocate;
using test_t_internal::element_of;
using test_t_internal::heap_ptr;
using test_t_internal::new_record;
using test_t_internal::record_ptr;

namespace {

using comparator = int (*)(const void *, const void *);

// Element k of the result is the rank of p's element k in ascending order.
// Each rank goes to the first position not yet taken whose element equals the
// sorted element, so equal elements take consecutive ranks by position
// whatever qsort did with them. A position no rank reaches keeps n.
template <class Record>
record_ptr<PERMUTATION_TYPE_SIZE_T> translate(const Record *p, comparator compare) {
    if (p == nullptr)
        return nullptr;
    using T = element_of<Record>;
    const std::size_t n = p->size;
    auto ranks = new_record<PERMUTATION_TYPE_SIZE_T>(n);
    if (!ranks)
        return nullptr;
    // Strings are sorted as pointers: the texts are never copied.
    heap_ptr<T> sorted(allocate<T>(n));
    if (!sorted)
        return nullptr;
    heap_ptr<bool> taken(allocate<bool>(n));
    if (!taken)
        return nullptr;

    std::copy_n(p->array, n, sorted.get());
    std::qsort(sorted.get(), n, sizeof(T), compare);
    std::fill_n(ranks->array, n, n);
    std::fill_n(taken.get(), n, false);
    for (std::size_t rank = 0; rank < n; ++rank) {
        for (std::size_t k = 0; k < n; ++k) {
            if (!taken.get()[k] && compare(&p->array[k], &sorted.get()[rank]) == 0) {
                ranks->array[k] = rank;
                taken.get()[k] = true;
                break;
            }
        }
    }
    return ranks;
}

template <class Record> bool is_set_theoric_permutation(const Record *p) {
    if (p == nullptr)
        return false;
    const std::size_t n = p->size;
    heap_ptr<std::size_t> count_array_i(allocate<std::size_t>(n));
    if (!count_array_i) {
        std::fputs("can't alloc count_array_i\n", stdout);
        return false;
    }
    std::fill_n(count_array_i.get(), n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t value = p->array[i];
        if (value >= n || count_array_i.get()[value] != 0)
            return false;
        count_array_i.get()[value] = 1;
    }
    return true;
}

// Without memory for the translation there is no answer but false.
template <class Record> bool is_permutation(const Record *p, comparator compare) {
    return is_set_theoric_permutation(translate(p, compare).get());
}

} // namespace

#define TEST_T_DEFINE_PERMUTATION_(TAG, T)                                                         \
    extern "C" PERMUTATION_##TAG *CREATE_PERMUTATION_##TAG(size_t n) {                             \
        return n == 0 ? nullptr : new_record<PERMUTATION_##TAG>(n).release();                      \
    }                                                                                              \
    extern "C" PERMUTATION_TYPE_SIZE_T *TRANSLATE_TO_SET_THEORIC_SIZE_T_##TAG(                     \
        const PERMUTATION_##TAG *p) {                                                              \
        return translate(p, COMPARE_N_##TAG).release();                                            \
    }                                                                                              \
    extern "C" bool IS_PERMUTATION_##TAG(const PERMUTATION_##TAG *p) {                             \
        return is_permutation(p, COMPARE_N_##TAG);                                                 \
    }
TEST_T_TAGS(TEST_T_DEFINE_PERMUTATION_)

#define TEST_T_DEFINE_PERMUTATION_SET_THEORIC_(TAG, T)                                             \
    extern "C" bool IS_PERMUTATION_SET_THEORIC_##TAG(const PERMUTATION_##TAG *p) {                 \
        return is_set_theoric_permutation(p);                                                      \
    }
TEST_T_UNSIGNED_TAGS(TEST_T_DEFINE_PERMUTATION_SET_THEORIC_)
