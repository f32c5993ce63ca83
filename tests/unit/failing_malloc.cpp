/*
 * Counts allocations and frees while a watch is running and can make one chosen allocation return
 * null. start() resets the tally and opens the watch, the wrappers update it around the real
 * allocator, and stop() closes the watch and returns it. The state is shared and unlocked, so
 * watches must not nest or overlap between threads.
 */
#include "failing_malloc.hpp"

#include <cstdlib>

extern "C" void *__real_malloc(std::size_t size);
extern "C" void *__real_calloc(std::size_t count, std::size_t size);
extern "C" void __real_free(void *block);

namespace {

bool watching = false;
std::size_t next_ordinal = 0;
std::size_t refused_ordinal = failing_malloc::none;
failing_malloc::tally current;

} // namespace

namespace {

template <class Allocate> void *counted(Allocate allocate) {
    if (!watching)
        return allocate();
    // Refused calls use up an ordinal too: with 1, the second allocation fails and later ones
    // succeed again.
    if (next_ordinal++ == refused_ordinal) {
        current.refused = true;
        return nullptr;
    }
    void *block = allocate();
    if (block != nullptr)
        ++current.mallocs;
    return block;
}

} // namespace

extern "C" void *__wrap_malloc(std::size_t size) {
    return counted([=] { return __real_malloc(size); });
}

// The compiler may turn a malloc followed by zeroing into calloc.
extern "C" void *__wrap_calloc(std::size_t count, std::size_t size) {
    return counted([=] { return __real_calloc(count, size); });
}

extern "C" void __wrap_free(void *block) {
    if (watching && block != nullptr)
        ++current.frees;
    __real_free(block);
}

void failing_malloc::detail::start(std::size_t refuse_at) {
    current = tally{};
    next_ordinal = 0;
    refused_ordinal = refuse_at;
    watching = true;
}

failing_malloc::tally failing_malloc::detail::stop() {
    watching = false;
    return current;
}
