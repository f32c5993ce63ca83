// <TAG>_TO_STR: the text of one value, in a heap buffer the caller frees.
#include "tools_t.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct text_format {
    const char *spec;
    std::size_t buffer; // the least buffer; a longer text gets what it needs
};
template <class T> constexpr text_format format_for{};
template <> constexpr text_format format_for<char>{"%c", 2};
template <> constexpr text_format format_for<unsigned char>{"%c", 2};
template <> constexpr text_format format_for<int>{"%d", 22};
template <> constexpr text_format format_for<unsigned int>{"%u", 22};
template <> constexpr text_format format_for<long>{"%ld", 22};
template <> constexpr text_format format_for<unsigned long>{"%lu", 22};
template <> constexpr text_format format_for<float>{"%.10f", 128};
template <> constexpr text_format format_for<double>{"%.30lf", 256};
template <> constexpr text_format format_for<long double>{"%.30Lf", 256};

template <class T> char *to_text(T value) {
    constexpr text_format format = format_for<T>;
    // Formats are chosen per type above, never from input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int length = std::snprintf(nullptr, 0, format.spec, value);
    if (length < 0)
        return nullptr;
    // Large doubles need more than the usual buffer: size it to the text.
    std::size_t size = std::max(format.buffer, static_cast<std::size_t>(length) + 1);
    auto *text = static_cast<char *>(std::malloc(size));
    if (text != nullptr)
        std::snprintf(text, size, format.spec, value);
#pragma GCC diagnostic pop
    return text;
}

char *to_text(test_t_text value) {
    return value;
}

} // namespace

#define TEST_T_DEFINE_TO_STR_(TAG, T)                                                              \
    extern "C" char *TAG##_TO_STR(T value) {                                                       \
        return to_text(value);                                                                     \
    }
TEST_T_TAGS(TEST_T_DEFINE_TO_STR_)
