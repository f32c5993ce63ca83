// The test number out of a test's description or its function's name.
#include "test_t.h"

#include "backward_number.hpp"

#include <climits>

long extract_num__f(const char *text) {
    // Test numbers are small; a longer digit run saturates instead of
    // overflowing (and then names no slot of the per-test tables).
    test_t_internal::backward_number number;
    for (size_t i = __builtin_strlen(text); i-- > 0;) {
        char c = text[i];
        if (c == '|')
            number = {};
        else if (test_t_internal::is_digit(c))
            number.add(c);
        else if (c == ' ' || c == '_' || c == '=')
            break;
    }
    return number.too_large() ? LONG_MAX : number.value();
}
