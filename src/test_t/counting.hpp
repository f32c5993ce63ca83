// Counting into the run-wide counters, which worker threads share while a
// parallel run is under way.
#ifndef TEST_T_COUNTING_HPP
#define TEST_T_COUNTING_HPP

#include "test_t_core.h"

#include <pthread.h>

namespace test_t_internal {

// Adds one to `counter`, holding `mutex` around the increment during a
// parallel run; a sequential run takes no lock.
inline void add_one(size_t &counter, pthread_mutex_t &mutex) {
    if (!is_parallel_nb) {
        ++counter;
        return;
    }
    pthread_mutex_lock(&mutex);
    ++counter;
    pthread_mutex_unlock(&mutex);
}

} // namespace test_t_internal

#endif
