// Copies of string operands that have no terminator of their own or do not
// outlive the expectation (C++ string views and temporaries).
#include "test_t.h"

#include "run_state.hpp"

#include <cstdlib>
#include <cstring>

char *test_t_copy_text(const char *data, size_t size) {
    auto *copy = static_cast<char *>(std::malloc(size + 1));
    if (copy == nullptr)
        test_t_internal::out_of_memory("copying a string operand");
    if (size != 0)
        std::memcpy(copy, data, size);
    copy[size] = '\0';
    return copy;
}

void test_t_free_text(char *text) {
    std::free(text);
}
