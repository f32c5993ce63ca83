/*
 * Checks the two conversions a time goes through: parse_elapsed turns a number and unit from the
 * report into whole nanoseconds, and seconds_text turns nanoseconds into decimal seconds. The
 * tables concentrate on the limits of the 64-bit range and on malformed numbers.
 */
#include "report_time.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using test_t_junit::parse_elapsed;
using test_t_junit::seconds_text;

struct elapsed_case {
    const char *number;
    const char *unit;
    // Holds no value when the pair must be refused, which keeps a refusal distinct from a time of
    // 0.
    std::optional<std::int64_t> nanoseconds;
};

TEST(ParseElapsed, ReadsEachUnitOfTheReportExactly) {
    // The last row is the largest value that fits; a double could not hold its 19 digits exactly.
    const elapsed_case cases[] = {
        {"1.500000", "s", 1500000000},
        {"0.000005", "s", 5000},
        {"0.020167", "ms", 20167},
        {"1500.000000", "ms", 1500000000},
        {"1493", "ns", 1493},
        {"0", "ns", 0},
        // The wall clock can step back while a test runs.
        {"-3", "ns", -3},
        {"-0.000001", "s", -1000},
        // Digits below the nanosecond are dropped, short fractions filled.
        {"12.3456789", "ms", 12345678},
        {"2.5", "s", 2500000000},
        {"9223372036.854775807", "s", INT64_MAX},
    };
    for (const elapsed_case &c : cases)
        EXPECT_EQ(parse_elapsed(c.number, c.unit), c.nanoseconds) << c.number << " " << c.unit;
}

TEST(ParseElapsed, RefusesWhatTheReportNeverWrites) {
    // The last two rows are one nanosecond past the range, in both units. A fraction is refused
    // for "ns" even though excess digits of "ms" are dropped.
    const elapsed_case cases[] = {
        {"1.5", "ns", std::nullopt},
        {"1", "min", std::nullopt},
        {"1", "S", std::nullopt},
        {"", "ms", std::nullopt},
        {".5", "s", std::nullopt},
        {"1.", "s", std::nullopt},
        {"1e3", "ms", std::nullopt},
        {"1.2.3", "s", std::nullopt},
        {"-", "ns", std::nullopt},
        {"--1", "ns", std::nullopt},
        {"1.x", "ms", std::nullopt},
        {"9223372036854775808", "ns", std::nullopt},
        {"9223372036.854775808", "s", std::nullopt},
    };
    for (const elapsed_case &c : cases)
        EXPECT_EQ(parse_elapsed(c.number, c.unit), std::nullopt) << c.number << " " << c.unit;
}

TEST(SecondsText, WritesPlainDecimalsWithoutTrailingZeros) {
    // Negative times are written as 0.
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "0"},
        {1, "0.000000001"},
        {20167, "0.000020167"},
        {1500000000, "1.5"},
        {3000000000, "3"},
        {INT64_MAX, "9223372036.854775807"},
        {-1000, "0"},
    };
    for (const auto &[nanoseconds, text] : cases)
        EXPECT_EQ(seconds_text(nanoseconds), text) << nanoseconds;
}

} // namespace
