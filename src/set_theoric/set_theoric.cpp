// The set-theoretic record of every unsigned tag: the identity arrangement
// 0, 1, ..., n - 1.
#include "set_theoric_t.h"

#include "record.hpp"

#include <limits>

using test_t_internal::element_of;
using test_t_internal::new_record;

namespace {

// A count that the record's size cannot hold gives null rather than a record
// whose size wrapped around.
template <class Record> Record *create_set_theoric(std::size_t n) {
    using T = element_of<Record>;
    if (n == 0)
        return nullptr;
    // A T as wide as size_t holds every count, so the test is compiled only for narrower types.
    if constexpr (sizeof(T) < sizeof(std::size_t)) {
        // A one-byte T allows at most 255 elements; a size of 256 would wrap to 0. The limit also
        // lets the filling loop end, since i can reach the size without wrapping.
        if (n > std::numeric_limits<T>::max())
            return nullptr;
    }
    auto record = new_record<Record>(n);
    if (!record)
        return nullptr;
    for (T i = 0; i < record->size; ++i)
        record->array[i] = i;
    // Ownership passes to the caller as a raw pointer, which the exported C functions can return.
    return record.release();
}

template <class Record> bool is_set_theoric(const Record *s) {
    using T = element_of<Record>;
    // An empty record does not count, in line with creation, which gives null for 0.
    if (s->size == 0)
        return false;
    // Order matters, not just the set of values: 0, 2, 1 fails at index 1.
    for (T i = 0; i < s->size; ++i) {
        if (s->array[i] != i)
            return false;
    }
    return true;
}

} // namespace

#define TEST_T_DEFINE_SET_THEORIC_(TAG, T)                                                         \
    extern "C" SET_THEORIC_##TAG *CREATE_SET_THEORIC_##TAG(size_t n) {                             \
        return create_set_theoric<SET_THEORIC_##TAG>(n);                                           \
    }                                                                                              \
    extern "C" bool IS_SET_THEORIC_##TAG(const SET_THEORIC_##TAG *s) {                             \
        return is_set_theoric(s);                                                                  \
    }
TEST_T_UNSIGNED_TAGS(TEST_T_DEFINE_SET_THEORIC_)
