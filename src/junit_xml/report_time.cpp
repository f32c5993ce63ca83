/*
 * Converts between the report's elapsed times and JUnit's seconds, using only integers so that no
 * rounding creeps in. Reading appends decimal digits to one integer until it counts nanoseconds,
 * and gives nothing for malformed or overflowing input. Writing splits that integer into whole
 * seconds and a fraction.
 */
#include "report_time.hpp"

#include <limits>

namespace test_t_junit {

namespace {

constexpr std::int64_t nanoseconds_per_second = 1000000000;

// Digits after the decimal point that each unit carries down to nanoseconds.
std::optional<int> unit_scale(std::string_view unit) {
    if (unit == "s")
        return 9;
    if (unit == "ms")
        return 6;
    if (unit == "ns")
        return 0;
    return std::nullopt;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// value = value * 10 + digit, unless that overflows.
bool push_digit(std::int64_t &value, char digit) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    int d = digit - '0';
    // Checked before multiplying, since signed overflow is undefined. With max ending in 5807, a
    // value of 922337203685477580 still takes the digit 7 but refuses 8.
    if (value > (max - d) / 10)
        return false;
    value = value * 10 + d;
    return true;
}

} // namespace

std::optional<std::int64_t> parse_elapsed(std::string_view number, std::string_view unit) {
    std::optional<int> scale = unit_scale(unit);
    if (!scale)
        return std::nullopt;
    bool negative = !number.empty() && number.front() == '-';
    if (negative)
        number.remove_prefix(1);
    std::string_view whole = number.substr(0, number.find('.'));
    std::string_view fraction;
    if (whole.size() < number.size()) {
        fraction = number.substr(whole.size() + 1);
        // "%ld ns" has no decimals, "%lf" always has some.
        if (*scale == 0 || fraction.empty())
            return std::nullopt;
    }
    if (whole.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : whole) {
        if (!is_digit(c) || !push_digit(value, c))
            return std::nullopt;
    }
    // Missing decimals count as zeros: "1.5" with "s" reads 1, then 5 and eight zeros, giving
    // 1500000000.
    for (int place = 0; place < *scale; ++place) {
        char c = place < static_cast<int>(fraction.size()) ? fraction[place] : '0';
        if (!is_digit(c) || !push_digit(value, c))
            return std::nullopt;
    }
    // Dropped digits must still be digits, so trailing junk fails the parse.
    for (std::size_t place = *scale; place < fraction.size(); ++place) {
        if (!is_digit(fraction[place]))
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::string seconds_text(std::int64_t nanoseconds) {
    if (nanoseconds <= 0)
        return "0";
    std::string text = std::to_string(nanoseconds / nanoseconds_per_second);
    std::string fraction = std::to_string(nanoseconds % nanoseconds_per_second);
    // Restores the leading zeros that to_string loses: 5000000 becomes "005000000", then "005"
    // once trimmed.
    fraction.insert(0, 9 - fraction.size(), '0');
    // For an all-zero fraction find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
    // is erased and no point is written.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

} // namespace test_t_junit
