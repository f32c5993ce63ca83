// The list of registered tests, the failed lists and the thread lookup.
#include "test_t.h"

#include "run_state.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace test_t_internal {

__thread long this_thread_index = no_thread_index;
__thread std::size_t this_test_position = no_test;
std::size_t per_test_slots = 0;

void out_of_memory(const char *what) {
    std::fprintf(stderr, "test_t: out of memory while %s\n", what);
    std::exit(EXIT_FAILURE);
}

} // namespace test_t_internal

namespace {

// The framework's sleep takes the place of the system's in every test
// program. A static library's object is linked only for a symbol that is
// still undefined, and a sanitizer runtime that comes first on the link line
// defines sleep itself: this reference pulls the object in regardless.
[[maybe_unused]] __attribute__((used)) const char *const pull_in_own_sleep =
    &test_t_internal::own_sleep_linked;

// The copy comes from malloc itself, like every block of the lists, so that a
// failing allocation is seen here whatever the C library does inside strdup.
char *copy_of(const char *description, const char *what) {
    std::size_t size = std::strlen(description) + 1;
    auto *copy = static_cast<char *>(std::malloc(size));
    if (copy == nullptr)
        test_t_internal::out_of_memory(what);
    std::memcpy(copy, description, size);
    return copy;
}

} // namespace

void append_func(void (*func)(void), const char *description) {
    auto *node = static_cast<func_t *>(std::malloc(sizeof(func_t)));
    if (node == nullptr)
        test_t_internal::out_of_memory("registering a test");
    *node = func_t{copy_of(description, "registering a test"), func, nullptr};
    test_t_internal::append_node(node);
}

char *test_t_internal::copy_of_description(const char *description) {
    return copy_of(description, "registering a test");
}

void test_t_internal::append_node(func_t *node) {
    static func_t *f_static = nullptr;
    if (f_beging == nullptr) {
        f_beging = node;
        // The list is released at exit; registering the release with the first
        // test keeps it in the one object that every test program links.
        std::atexit(purge_tests);
    } else {
        f_static->next = node;
    }
    f_static = node;
    ++count_tests;
}

void append_failed_list(failed_t **list, const char *description) {
    auto *node = static_cast<failed_t *>(std::malloc(sizeof(failed_t)));
    if (node == nullptr)
        test_t_internal::out_of_memory("recording a failed test");
    *node = failed_t{copy_of(description, "recording a failed test"), nullptr};
    if (*list == nullptr) {
        *list = node;
        return;
    }
    failed_t *last = *list;
    while (last->next != nullptr)
        last = last->next;
    last->next = node;
}

void clear_all_func(func_t **list) {
    func_t *node = *list;
    while (node != nullptr) {
        func_t *next = node->next;
        std::free(node->description);
        std::free(node);
        node = next;
    }
}

void purge_tests(void) {
    clear_all_func(&f_beging);
    f_beging = nullptr;
}

long id_of_thread_executed(void) {
    long index = test_t_internal::this_thread_index;
    if (index == test_t_internal::no_thread_index)
        std::fprintf(stderr, "%s:%d:%s(): something wrong on %s\n", __FILE__, __LINE__,
                     "id_of_thread_executed", "id_of_thread_executed");
    return index;
}
