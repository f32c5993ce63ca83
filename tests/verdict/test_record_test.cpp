// The hand-over between the threads that count for a test and the runner that
// ends it: every failure counts once, either for the test (when it came before
// the end) or outside any test (after it), however the two race.
#include "counting.hpp"
#include "test_t_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace test_t_internal;

constexpr int threads = 6;
constexpr int failures_per_thread = 20000;

TEST(test_record, counts_every_failure_once_when_the_test_ends_among_them) {
    prepare_worker_records(1);
    test_record &record = worker_record(0);
    for (int round = 0; round < 3; ++round) {
        size_t outside_before = expectations_failed_outside();
        std::atomic<int> started{0};
        open_test(record);
        std::vector<std::thread> counting;
        // Started by the "runner" while its test is open: each thread is owned
        // by that test.
        for (int t = 0; t < threads; ++t)
            counting.emplace_back([&started] {
                started.fetch_add(1);
                for (int i = 0; i < failures_per_thread; ++i)
                    expected_true_f(false);
            });
        while (started.load() < threads)
            std::this_thread::yield();
        foreign_counts folded = end_test(record);
        for (std::thread &thread : counting)
            thread.join();
        size_t outside = expectations_failed_outside() - outside_before;
        EXPECT_EQ(folded.failed + outside, size_t(threads) * failures_per_thread)
            << "round " << round << ": " << folded.failed << " for the test, " << outside
            << " outside";
        EXPECT_EQ(folded.passed, 0u);
    }
}

TEST(test_record, counts_nothing_of_an_earlier_test_for_a_later_one) {
    prepare_worker_records(1);
    test_record &record = worker_record(0);
    open_test(record);
    std::atomic<bool> later_test_open{false};
    std::thread left_behind([&later_test_open] {
        while (!later_test_open.load())
            std::this_thread::yield();
        expected_true_f(false);
    });
    EXPECT_EQ(end_test(record).failed, 0u);
    size_t outside_before = expectations_failed_outside();
    open_test(record);
    later_test_open.store(true);
    left_behind.join();
    EXPECT_EQ(end_test(record).failed, 0u);
    EXPECT_EQ(expectations_failed_outside() - outside_before, 1u);
}

} // namespace
