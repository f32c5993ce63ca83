/* The body of every test of the parallel workload: burn a given amount of the
 * calling thread's processor time, whatever else runs on the machine. */
#ifndef BENCH_BURN_H
#define BENCH_BURN_H

#include <time.h>

static inline long bench_thread_cpu_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

static inline void bench_burn_us(long us) {
    long until = bench_thread_cpu_ns() + us * 1000L;
    while (bench_thread_cpu_ns() < until) {
    }
}

static inline void bench_burn_ms(long ms) {
    bench_burn_us(ms * 1000L);
}

#endif
