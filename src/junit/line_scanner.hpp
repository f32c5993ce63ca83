// Matches one report line against its format piece by piece: each step
// consumes its part of the line or marks the match as failed.
#ifndef TEST_T_JUNIT_LINE_SCANNER_HPP
#define TEST_T_JUNIT_LINE_SCANNER_HPP

#include "report_time.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace test_t_junit {

class line_scanner {
  public:
    explicit line_scanner(std::string_view line) : rest_(line) {}

    line_scanner &literal(std::string_view text) {
        if (ok_ && rest_.substr(0, text.size()) == text)
            rest_.remove_prefix(text.size());
        else
            ok_ = false;
        return *this;
    }

    // "%lu": digits only.
    line_scanner &count(unsigned long &value) {
        std::string_view digits = take_digits();
        value = 0;
        for (char c : digits)
            value = value * 10 + static_cast<unsigned long>(c - '0');
        return *this;
    }

    // "%ld": digits with an optional minus sign.
    line_scanner &signed_number(long &value) {
        bool negative = ok_ && !rest_.empty() && rest_.front() == '-';
        if (negative)
            rest_.remove_prefix(1);
        unsigned long magnitude = 0;
        count(magnitude);
        if (magnitude > static_cast<unsigned long>(std::numeric_limits<long>::max()))
            ok_ = false;
        value = static_cast<long>(magnitude);
        if (negative)
            value = -value;
        return *this;
    }

    // "<number> <unit>", as "%lf s", "%lf ms" or "%ld ns" write it.
    line_scanner &elapsed(std::int64_t &nanoseconds) {
        std::string_view number = take_while("-0123456789.");
        literal(" ");
        std::string_view unit = take_while("abcdefghijklmnopqrstuvwxyz");
        if (!ok_)
            return *this;
        std::optional<std::int64_t> value = parse_elapsed(number, unit);
        if (value)
            nanoseconds = *value;
        else
            ok_ = false;
        return *this;
    }

    // The line ends here, or after the optional text.
    bool at_end_or(std::string_view optional) const {
        return ok_ && (rest_.empty() || rest_ == optional);
    }
    bool at_end() const { return ok_ && rest_.empty(); }

  private:
    std::string_view take_digits() {
        std::string_view digits = take_while("0123456789");
        // No number of the report has more digits; more would not fit.
        if (digits.size() > 19)
            ok_ = false;
        return digits;
    }

    // The longest non-empty run of characters from `allowed`.
    std::string_view take_while(std::string_view allowed) {
        std::size_t n = ok_ ? rest_.find_first_not_of(allowed) : 0;
        if (n == std::string_view::npos)
            n = rest_.size();
        if (n == 0) {
            ok_ = false;
            return {};
        }
        std::string_view piece = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return piece;
    }

    std::string_view rest_;
    bool ok_ = true;
};

} // namespace test_t_junit

#endif
