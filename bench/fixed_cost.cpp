// Where the time of a parallel run of short tests goes: 2,000 tests that each
// burn 100 µs of their thread's processor time and note when they start and
// end. After the run, standard error gets, in milliseconds: from main to the
// first test's start, from the first start to the last end, from the last
// end to the end of the run, and the tests' own wall time summed and divided
// by WORKERS (the first number after -p, 1 without it), against the 25 ms
// that 2,000 x 100 µs would take on 8 workers that nothing interrupts.
#include "burn.h"
#include "test_t.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

constexpr int tests = 2000;
long starts[tests];
long ends[tests];
std::atomic<int> started{0};

void noted_burn() {
    int i = started++;
    starts[i] = monotonic_ns();
    bench_burn_us(100);
    ends[i] = monotonic_ns();
}

} // namespace

#define BENCH_TEST(n)                                                                              \
    TEST(burn_##n) {                                                                               \
        noted_burn();                                                                              \
    }
#include "fixed_cost_tests.h"

int main(int argc, char **argv) {
    long workers = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-p") == 0)
            workers = std::strtol(argv[i + 1], nullptr, 10);
    long begin = monotonic_ns();
    run_all_tests_args(argc, argv);
    long end = monotonic_ns();
    long first = starts[0], last = ends[0];
    double busy = 0;
    for (int i = 0; i < started; ++i) {
        first = starts[i] < first ? starts[i] : first;
        last = ends[i] > last ? ends[i] : last;
        busy += static_cast<double>(ends[i] - starts[i]);
    }
    std::fprintf(stderr, "%.3f %.3f %.3f %.3f\n", (first - begin) / 1e6, (last - first) / 1e6,
                 (end - last) / 1e6, busy / 1e6 / static_cast<double>(workers));
    return 0;
}
