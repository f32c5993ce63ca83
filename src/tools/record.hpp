// Heap blocks of the typed tools' records ({size, array}): allocation that
// reports failure as null instead of wrapping the byte count, and owners that
// release what a half-built result holds.
#ifndef TEST_T_RECORD_HPP
#define TEST_T_RECORD_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace test_t_internal {

struct free_deleter {
    void operator()(void *block) const { std::free(block); }
};
template <class T> using heap_ptr = std::unique_ptr<T, free_deleter>;

// Room for n elements from malloc, or null. At least one byte is asked for so
// that an empty array is never mistaken for a failed allocation.
template <class T> T *allocate(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T))
        return nullptr;
    return static_cast<T *>(std::malloc(n == 0 ? 1 : n * sizeof(T)));
}

template <class Record> using element_of = std::remove_pointer_t<decltype(Record::array)>;

// The holder's duty spelled out: the array first, then the record.
template <class Record> struct record_deleter {
    void operator()(Record *record) const {
        std::free(record->array);
        std::free(record);
    }
};
template <class Record> using record_ptr = std::unique_ptr<Record, record_deleter<Record>>;

// A record of n uninitialised elements; null when either block cannot be had.
template <class Record> record_ptr<Record> new_record(std::size_t n) {
    heap_ptr<Record> record(allocate<Record>(1));
    if (!record)
        return nullptr;
    record->array = allocate<element_of<Record>>(n);
    if (record->array == nullptr)
        return nullptr;
    record->size = static_cast<decltype(Record::size)>(n);
    return record_ptr<Record>(record.release());
}

} // namespace test_t_internal

#endif
