#include "watch.hpp"

#include "counting.hpp"
#include "flush_discipline.hpp"
#include "guard.hpp"
#include "termination_signals.hpp"

#include <atomic>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <semaphore.h>

namespace test_t_internal::guard {

namespace {

sem_t wake;
std::atomic<bool> running{false};
std::atomic<bool> stopped{false};
pthread_t watcher;

timespec in_one_period() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_nsec += flush_period_ms * 1000000;
    t.tv_sec += t.tv_nsec / 1000000000;
    t.tv_nsec %= 1000000000;
    return t;
}

void *watch_loop(void *) {
    for (;;) {
        // The framework's sleep() is a busy wait of whole seconds; this one
        // sleeps.
        timespec until = in_one_period();
        sem_clockwait(&wake, CLOCK_MONOTONIC, &until);
        end_if_terminated();
        if (stopped.load(std::memory_order_acquire))
            return nullptr;
        flush_watched_streams();
    }
}

} // namespace

bool start_watch() {
    if (sem_init(&wake, 0, 0) != 0)
        return false;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    // The new thread starts with every signal blocked.
    pthread_sigmask(SIG_SETMASK, &all, &before);
    // The guard is armed inside the first test, but its thread is no test's.
    int error = create_framework_thread(&watcher, watch_loop, nullptr);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (error != 0)
        return false;
    running.store(true, std::memory_order_release);
    return true;
}

bool watch_running() {
    return running.load(std::memory_order_acquire);
}

void wake_watch() {
    sem_post(&wake);
}

void stop_watch() {
    stopped.store(true, std::memory_order_release);
    // A termination signal from now on is the handler's to act on.
    if (!running.exchange(false, std::memory_order_acq_rel))
        return;
    // The watch ends, a flush under way finished, before the process's own
    // flushing starts; joined, so that the process ends with no thread of
    // the framework's left (nor its memory, which a leak checker would
    // report).
    sem_post(&wake);
    if (!pthread_equal(watcher, pthread_self()))
        pthread_join(watcher, nullptr);
    else
        wait_for_watched_flush();
}

} // namespace test_t_internal::guard
