// extract_num__f on arbitrary texts: read from the end, a '|' drops what was
// gathered, a blank, '_' or '=' ends the scan, other characters are skipped;
// a number too large for a long saturates at LONG_MAX.
#include "fuzz_input.hpp"
#include "test_t_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string text = fuzz::text(data, size);
    std::string digits;
    for (std::size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        if (c == '|')
            digits.clear();
        else if (fuzz::is_digit(c))
            digits.insert(digits.begin(), c);
        else if (c == ' ' || c == '_' || c == '=')
            break;
    }
    long exact = fuzz::value_of_digits(digits);
    fuzz::require(extract_num__f(text.c_str()) == (exact < 0 ? LONG_MAX : exact),
                  "the test number is the digit run before the last '|'");
    return 0;
}
