// The command-line rules written out a second time, straight from their
// description and without the implementation's structure, so that a fuzzer can
// compare the two on any input.
#ifndef TEST_T_FUZZ_COMMAND_LINE_RULES_HPP
#define TEST_T_FUZZ_COMMAND_LINE_RULES_HPP

#include "fuzz_input.hpp"

#include <cstring>
#include <string>

namespace fuzz {

// The digits behind the last "=" (all digits without one) in text order make
// the number. Without any non-zero digit: 0 behind an "=", else -1. A number
// that does not fit a long is -2, which the parser treats as invalid.
inline long number_in(const char *arg) {
    std::string text = arg;
    std::size_t equal = text.rfind('=');
    std::string digits;
    for (std::size_t i = equal == std::string::npos ? 0 : equal + 1; i < text.size(); ++i) {
        if (is_digit(text[i]))
            digits += text[i];
    }
    long value = value_of_digits(digits);
    if (value < 0)
        return -2;
    if (value == 0 && equal == std::string::npos)
        return -1;
    return value;
}

// Just behind the first "=" that has a character after it, or null.
inline char *text_in(char *arg) {
    std::size_t length = std::strlen(arg);
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (arg[i] == '=')
            return arg + i + 1;
    }
    return nullptr;
}

} // namespace fuzz

#endif
