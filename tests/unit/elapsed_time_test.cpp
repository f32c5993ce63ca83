// The elapsed time between two stamps, later stamp first, without any
// normalisation.
#include "tools_t.h"

#include <gtest/gtest.h>

namespace {

struct elapsed_case {
    timespec end;
    timespec start;
    double seconds;
    double milliseconds;
    long nanoseconds;
};

void PrintTo(const elapsed_case &c, std::ostream *os) {
    *os << c.end.tv_sec << "s" << c.end.tv_nsec << " - " << c.start.tv_sec << "s"
        << c.start.tv_nsec;
}

class diff_timespec : public ::testing::TestWithParam<elapsed_case> {};

TEST_P(diff_timespec, gives_the_time_in_each_unit) {
    const elapsed_case &c = GetParam();
    EXPECT_DOUBLE_EQ(diff_timespec_seconds(c.end, c.start), c.seconds);
    EXPECT_DOUBLE_EQ(diff_timespec_milliseconds(c.end, c.start), c.milliseconds);
    EXPECT_EQ(diff_timespec_nanoseconds(c.end, c.start), c.nanoseconds);
}

INSTANTIATE_TEST_SUITE_P(
    stamps, diff_timespec,
    ::testing::Values(
        elapsed_case{{1, 500000000}, {0, 0}, 1.5, 1500.0, 1500000000},
        elapsed_case{{0, 0}, {0, 0}, 0.0, 0.0, 0},
        // The fields are combined after the subtraction, as
        // the formula is written, rounding included.
        elapsed_case{{5, 0}, {4, 999999999}, 1 + 1e-9 * -999999999, 1e3 + 1e-6 * -999999999, 1},
        // A later stamp that is earlier on the clock: negative.
        elapsed_case{{4, 999999999}, {5, 0}, -1 + 1e-9 * 999999999, -1e3 + 1e-6 * 999999999, -1},
        elapsed_case{{0, 0}, {1, 0}, -1.0, -1000.0, -1000000000},
        elapsed_case{{0, 1}, {1, 0}, -0.999999999, -999.999999, -999999999},
        elapsed_case{{9000000000, 0}, {0, 0}, 9e9, 9e12, 9000000000000000000}));

// Seconds and nanoseconds are subtracted as integers before the conversion,
// so large stamps keep their nanoseconds.
TEST(diff_timespec, keeps_nanoseconds_of_large_stamps) {
    timespec end{2000000000, 7};
    timespec start{2000000000, 2};
    EXPECT_EQ(diff_timespec_nanoseconds(end, start), 5);
    EXPECT_DOUBLE_EQ(diff_timespec_seconds(end, start), 5e-9);
}

} // namespace
