// Turning a fuzzer's bytes into the inputs of the framework's functions, and
// the one way a target reports a broken promise.
#ifndef TEST_T_FUZZ_INPUT_HPP
#define TEST_T_FUZZ_INPUT_HPP

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// The pieces of the input between NUL bytes; an input that ends in NUL has an
// empty last piece.
inline std::vector<std::string> pieces(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> result(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0')
            result.emplace_back();
        else
            result.back() += static_cast<char>(data[i]);
    }
    return result;
}

// The input as one text, cut at its first NUL byte.
inline std::string text(const std::uint8_t *data, std::size_t size) {
    return pieces(data, size).front();
}

// The exact value of a run of decimal digits given in text order, or -1 when
// it does not fit a long: the reference against which the scans' own overflow
// handling is checked.
inline long value_of_digits(const std::string &digits) {
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    if (digits.size() - first > 19)
        return -1;
    unsigned long long value = 0;
    for (std::size_t i = first; i < digits.size(); ++i)
        value = value * 10 + static_cast<unsigned long long>(digits[i] - '0');
    return value > static_cast<unsigned long long>(LONG_MAX) ? -1 : static_cast<long>(value);
}

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// libFuzzer keeps the input that made the target abort and shows the message.
inline void require(bool holds, const char *promise) {
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

} // namespace fuzz

#endif
