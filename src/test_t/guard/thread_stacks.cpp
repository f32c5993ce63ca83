// Threads that a test body starts get an alternate signal stack too, so that
// a stack overflow on one of them is reported like one on a worker, naming
// the test that started the thread, instead of killing the process with the
// report still in its buffers. The program's pthread_create (std::thread
// included) is wrapped for this: the library's definition takes the place of
// the C library's for every caller in the program, and passes each call on.
//
// Sanitizer runtimes wrap pthread_create themselves and give every thread an
// alternate stack of their own; a build with one keeps the C library's.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TEST_T_KEEP_PTHREAD_CREATE
#endif
#endif
#else
#define TEST_T_KEEP_PTHREAD_CREATE
#endif

#ifndef TEST_T_KEEP_PTHREAD_CREATE

#include "fatal_signals.hpp"
#include "running_tests.hpp"

#include <cerrno>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

namespace {

using create_function = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

struct start {
    void *(*routine)(void *);
    void *argument;
    const char *started_by;
};

void *start_with_alternate_stack(void *raw) {
    start launch = *static_cast<start *>(raw);
    delete static_cast<start *>(raw);
    test_t_internal::guard::give_alternate_stack();
    test_t_internal::guard::started_by_test(launch.started_by);
    return launch.routine(launch.argument);
}

create_function c_library_create() {
    static create_function next =
        reinterpret_cast<create_function>(dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}

} // namespace

extern "C" int pthread_create(pthread_t *__restrict thread, const pthread_attr_t *__restrict attr,
                              void *(*routine)(void *), void *__restrict argument) __THROWNL {
    create_function create = c_library_create();
    if (create == nullptr)
        return EAGAIN;
    test_t_internal::guard::running_test creator{};
    const char *started_by =
        test_t_internal::guard::running_on_this_thread(creator) ? creator.description : nullptr;
    auto *launch = new (std::nothrow) start{routine, argument, started_by};
    if (launch == nullptr)
        return create(thread, attr, routine, argument);
    int error = create(thread, attr, start_with_alternate_stack, launch);
    if (error != 0)
        delete launch;
    return error;
}

#endif
