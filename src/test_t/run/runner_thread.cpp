/*
 * Runs work on framework threads, replacing one that ended before its work was done; without a new
 * thread, the caller does the rest itself.
 */
#include "runner_thread.hpp"

#include "counting.hpp"

namespace test_t_internal {

bool start_runner(pthread_t &thread, const runner_work &work) {
    // A failed pthread_create leaves its output undefined, so a local takes it.
    pthread_t started;
    if (create_framework_thread(&started, work.routine, work.argument) != 0)
        return false;
    thread = started;
    return true;
}

void join_runner(pthread_t thread, const runner_work &work) {
    pthread_join(thread, nullptr);
    // The join orders the runner's last write of *done before this read.
    while (!*work.done) {
        if (!start_runner(thread, work)) {
            work.routine(work.argument);
            return;
        }
        pthread_join(thread, nullptr);
    }
}

void run_on_runner(const runner_work &work) {
    pthread_t thread;
    if (!start_runner(thread, work)) {
        work.routine(work.argument);
        return;
    }
    join_runner(thread, work);
}

} // namespace test_t_internal
