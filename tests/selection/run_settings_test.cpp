// The numbers that the environment gives a run: shard counts and time limits.
#include "run_settings.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using test_t_internal::parse_count;
using test_t_internal::parse_seconds;

// Checks, with two tables of texts, how parse_count and parse_seconds turn text into a number or
// refuse it. Each row pairs a text with the optional that the parser must return, so an empty
// optional is the expected answer for refused text. The tests compare whole optionals, which keeps
// a parsed zero apart from a refusal. The PrintTo overloads quote the text so that blanks and the
// empty string show in a failure.
struct count_case {
    const char *text;
    std::optional<std::size_t> value;
};

void PrintTo(const count_case &c, std::ostream *os) {
    *os << '"' << c.text << '"';
}

class count_text : public ::testing::TestWithParam<count_case> {};

TEST_P(count_text, is_plain_decimal_digits) {
    EXPECT_EQ(parse_count(GetParam().text), GetParam().value);
}

// Leading zeros stay decimal: "0012" gives 12, not octal 10. The text one above SIZE_MAX must be
// refused, not wrap round to 0.
INSTANTIATE_TEST_SUITE_P(
    texts, count_text,
    ::testing::Values(count_case{"0", 0}, count_case{"7", 7}, count_case{"0012", 12},
                      count_case{"18446744073709551615", SIZE_MAX},
                      count_case{"18446744073709551616", std::nullopt},
                      count_case{"", std::nullopt}, count_case{"-1", std::nullopt},
                      count_case{"+1", std::nullopt}, count_case{" 1", std::nullopt},
                      count_case{"1 ", std::nullopt}, count_case{"1e3", std::nullopt},
                      count_case{"x", std::nullopt}));

struct seconds_case {
    const char *text;
    std::optional<long long> nanoseconds;
};

void PrintTo(const seconds_case &c, std::ostream *os) {
    *os << '"' << c.text << '"';
}

class seconds_text : public ::testing::TestWithParam<seconds_case> {};

TEST_P(seconds_text, is_a_whole_or_decimal_number_of_seconds) {
    EXPECT_EQ(parse_seconds(GetParam().text), GetParam().nanoseconds);
}

// Digits past the ninth decimal are cut, not rounded: "1.0000000019" gives 1000000001. The largest
// value accepted is 315360000 s, or 315360000000000000 ns, which fits in a long long; one second
// more is refused.
INSTANTIATE_TEST_SUITE_P(
    texts, seconds_text,
    ::testing::Values(
        seconds_case{"0", 0}, seconds_case{"2", 2000000000LL}, seconds_case{"0.5", 500000000LL},
        seconds_case{".25", 250000000LL}, seconds_case{"3.", 3000000000LL},
        seconds_case{"1.0000000019", 1000000001LL}, seconds_case{"315360000", 315360000000000000LL},
        seconds_case{"315360001", std::nullopt}, seconds_case{"", std::nullopt},
        seconds_case{".", std::nullopt}, seconds_case{"-1", std::nullopt},
        seconds_case{"1s", std::nullopt}, seconds_case{"1e3", std::nullopt},
        seconds_case{"inf", std::nullopt}, seconds_case{" 1", std::nullopt},
        seconds_case{"1.2.3", std::nullopt},
        // Zero means no limit: a value that is not zero but
        // falls below a nanosecond must not read as none.
        seconds_case{"0.0000000001", std::nullopt}, seconds_case{"0.0000000009", std::nullopt},
        seconds_case{".00000000000000000001", std::nullopt}, seconds_case{"0.000000001", 1LL},
        seconds_case{"0.0000000000", 0}, seconds_case{"000", 0}, seconds_case{".0", 0}));

} // namespace
