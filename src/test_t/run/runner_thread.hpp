// The threads that run test bodies. A body may end the thread it runs on
// (pthread_exit(), a cancellation of its own thread): the unwinding settles
// its test on the way (test_body.cpp, the runners' steps), and the runner's
// share of the run goes on on a new thread. So the tests of a sequential run
// run on a thread of their own, never the caller's: main's would not come
// back from the run.
#ifndef TEST_T_RUNNER_THREAD_HPP
#define TEST_T_RUNNER_THREAD_HPP

#include <pthread.h>

namespace test_t_internal {

// A runner's work: `routine(argument)` sets `*done` when it has done all of
// it, and, started again after its thread ended early, goes on where the
// last one stopped.
struct runner_work {
    void *(*routine)(void *);
    void *argument;
    const bool *done;
};

// Calls body(); when the body ends its thread instead of returning (the
// unwinding of pthread_exit() or a cancellation: every exception is caught
// inside it), settle() runs first, on the way out.
template <class Body, class Settle> void settle_if_thread_ends(Body body, Settle settle) {
    struct on_the_way_out {
        Settle &settle;
        bool returned = false;
        ~on_the_way_out() {
            if (!returned)
                settle();
        }
    } ending{settle};
    body();
    ending.returned = true;
}

// Starts the work on a new thread of the framework's own; false (with
// `*thread` unchanged) when no thread can be started.
bool start_runner(pthread_t &thread, const runner_work &work);

// Joins the runner; as long as its work is not done after the join, starts it
// again on a new thread and joins that one (on the calling thread when no
// thread can be started).
void join_runner(pthread_t thread, const runner_work &work);

// Does the work on a runner thread and returns once it is done; on the
// calling thread when no thread can be started.
void run_on_runner(const runner_work &work);

} // namespace test_t_internal

#endif
