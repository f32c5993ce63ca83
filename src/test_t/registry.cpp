// The run state and the list of registered tests.
#include "test_t.h"

#include "run_state.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

// Head of the registration list, null while it is empty; append_func takes a null head as the sign
// that the next node is the first.
func_t *f_beging = nullptr;
size_t count_tests = 0;
failed_t *failed_l = nullptr;
size_t count_pass_local = 0;
size_t count_fail_local = 0;
size_t count_pass_global = 0;
size_t count_fail_global = 0;
size_t *count_pass_test = nullptr;
size_t *count_fail_test = nullptr;
size_t *count_pass_thread = nullptr;
size_t *count_fail_thread = nullptr;
failed_t **thread_test_failed_l = nullptr;
// progress_test_ reads this under mut_current_test and ends its loop once it is null, so null
// means that no test is left to hand out.
func_t *current_fn = nullptr;
pthread_t *id_thread_self = nullptr;
FILE **f_ou_th = nullptr;
char **log_name_file_thrd = nullptr;
size_t parallel_nb = 0;
bool is_parallel_nb = false;
bool ordered = false;
bool unicolour = false;
bool removelog = false;
char *savelog = nullptr;
// Points at a string literal despite the char * type, so the text must be neither written through
// this pointer nor freed.
char *timeunit = const_cast<char *>("ms");
size_t width = 80;
bool is_width = false;
bool progress = false;
bool help = false;
bool some_thing_wrong = false;
char *default_timeunit = const_cast<char *>("ms");
char *default_savelog = const_cast<char *>("log_all_tests");

pthread_mutex_t mut_global_list_fail = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t mut_current_test = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t mut_count_pass_global = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t mut_count_fail_global = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t mut_count_pass_local = PTHREAD_MUTEX_INITIALIZER;
pthread_mutex_t mut_count_fail_local = PTHREAD_MUTEX_INITIALIZER;

} // extern "C"

namespace test_t_internal {

// Each thread has its own copy, which holds no_thread_index until that thread sets it;
// id_of_thread_executed depends on that start value.
thread_local long this_thread_index = no_thread_index;
thread_local std::size_t this_test_position = no_test;
std::size_t per_test_slots = 0;

// Does not return, so callers use their pointer after the null check without a further branch.
// std::exit still runs the atexit handlers, purge_tests among them once a test is registered.
void out_of_memory(const char *what) {
    std::fprintf(stderr, "test_t: out of memory while %s\n", what);
    std::exit(EXIT_FAILURE);
}

} // namespace test_t_internal

namespace {

// The copy comes from malloc itself, like every block of the lists, so that a
// failing allocation is seen here whatever the C library does inside strdup.
char *copy_of(const char *description, const char *what) {
    // The terminating zero is counted too, so memcpy brings it along: "abc" takes 4 bytes.
    std::size_t size = std::strlen(description) + 1;
    auto *copy = static_cast<char *>(std::malloc(size));
    if (copy == nullptr)
        test_t_internal::out_of_memory(what);
    std::memcpy(copy, description, size);
    return copy;
}

} // namespace

// Keeps registration order and appends in constant time by remembering the tail in f_static. The
// tail is followed only while the head is set, so the stale pointer left after purge_tests is not
// read. No lock is taken, so registrations must not overlap.
void append_func(void (*func)(void), const char *description) {
    static func_t *f_static = nullptr;
    auto *node = static_cast<func_t *>(std::malloc(sizeof(func_t)));
    if (node == nullptr)
        test_t_internal::out_of_memory("registering a test");
    *node = func_t{copy_of(description, "registering a test"), func, nullptr};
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

// Walks to the end on each call, so failures stay in the order they were recorded. The list is not
// locked here: threads that share one must serialise their calls. The text is copied, so an entry
// does not depend on the registry node's description.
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
        // Read before the node is freed, since its next field is gone afterwards.
        func_t *next = node->next;
        std::free(node->description);
        std::free(node);
        node = next;
    }
}

// clear_all_func leaves the caller's head dangling; resetting it here makes a second purge find an
// empty list.
void purge_tests(void) {
    clear_all_func(&f_beging);
    f_beging = nullptr;
}

// Outside a thread that was given an index this prints a message and still returns
// no_thread_index, so the result must be checked before it indexes an array.
long id_of_thread_executed(void) {
    long index = test_t_internal::this_thread_index;
    if (index == test_t_internal::no_thread_index)
        std::fprintf(stderr, "%s:%d:%s(): something wrong on %s\n", __FILE__, __LINE__,
                     "id_of_thread_executed", "id_of_thread_executed");
    return index;
}
