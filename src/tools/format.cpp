// <TAG>_TO_STR: the text of one value, in a heap buffer the caller frees.
#include "tools_t.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

template <class T> struct text_format;
template <> struct text_format<char> {
    static constexpr const char *spec = "%c";
    static constexpr std::size_t buffer = 2;
};
template <> struct text_format<unsigned char> {
    static constexpr const char *spec = "%c";
    static constexpr std::size_t buffer = 2;
};
template <> struct text_format<int> {
    static constexpr const char *spec = "%d";
    static constexpr std::size_t buffer = 22;
};
template <> struct text_format<unsigned int> {
    static constexpr const char *spec = "%u";
    static constexpr std::size_t buffer = 22;
};
template <> struct text_format<long> {
    static constexpr const char *spec = "%ld";
    static constexpr std::size_t buffer = 22;
};
template <> struct text_format<unsigned long> {
    static constexpr const char *spec = "%lu";
    static constexpr std::size_t buffer = 22;
};
template <> struct text_format<float> {
    static constexpr const char *spec = "%.10f";
    static constexpr std::size_t buffer = 128;
};
template <> struct text_format<double> {
    static constexpr const char *spec = "%.30lf";
    static constexpr std::size_t buffer = 256;
};
template <> struct text_format<long double> {
    static constexpr const char *spec = "%.30Lf";
    static constexpr std::size_t buffer = 256;
};

template <class T> char *to_text(T value) {
    using format = text_format<T>;
    // Formats are chosen per type above, never from input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int length = std::snprintf(nullptr, 0, format::spec, value);
    if (length < 0)
        return nullptr;
    // Large doubles need more than the usual buffer: size it to the text.
    std::size_t size = std::max(format::buffer, static_cast<std::size_t>(length) + 1);
    auto *text = static_cast<char *>(std::malloc(size));
    if (text != nullptr)
        std::snprintf(text, size, format::spec, value);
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
