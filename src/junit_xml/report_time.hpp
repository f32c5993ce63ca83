// Elapsed times as the report writes them ("%lf s", "%lf ms", "%ld ns") and
// as JUnit wants them (decimal seconds), through exact nanoseconds.
#ifndef TEST_T_JUNIT_REPORT_TIME_HPP
#define TEST_T_JUNIT_REPORT_TIME_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace test_t_junit {

// The nanoseconds of a report's "<number> <unit>" with the unit "s", "ms" or
// "ns"; nothing when the text is not such a time or does not fit. Digits
// beyond the nanosecond are dropped.
std::optional<std::int64_t> parse_elapsed(std::string_view number, std::string_view unit);

// Seconds as a plain decimal without trailing zeros: 1500000000 gives "1.5".
// A negative time (the wall clock stepped back) is written as 0.
std::string seconds_text(std::int64_t nanoseconds);

} // namespace test_t_junit

#endif
