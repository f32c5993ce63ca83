// The <TAG>_TO_STR family on arbitrary bit patterns: the whole text of the
// value in the documented format (never cut to fit a buffer), in a buffer of
// the caller's; TYPE_STRING_TO_STR gives its argument back.
#include "fuzz_input.hpp"
#include "tools_t.h"
#include <stdio.h>
#include <cstring>
#include <type_traits>

namespace {

template <class T> const char *documented_format();
template <> const char *documented_format<char>() {
    return "%c";
}
template <> const char *documented_format<unsigned char>() {
    return "%c";
}
template <> const char *documented_format<int>() {
    return "%d";
}
template <> const char *documented_format<unsigned int>() {
    return "%u";
}
template <> const char *documented_format<long>() {
    return "%ld";
}
template <> const char *documented_format<unsigned long>() {
    return "%lu";
}
template <> const char *documented_format<float>() {
    return "%.10f";
}
template <> const char *documented_format<double>() {
    return "%.30lf";
}
template <> const char *documented_format<long double>() {
    return "%.30Lf";
}

// The next sizeof(T) bytes of the input as a value of T, zeros past its end.
template <class T> T next_value(const std::uint8_t *&data, std::size_t &size) {
    unsigned char bytes[sizeof(T)] = {};
    std::size_t taken = std::min(size, sizeof(T));
    std::memcpy(bytes, data, taken);
    data += taken;
    size -= taken;
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <class T> void check(char *(*to_str)(T), const std::uint8_t *&data, std::size_t &size) {
    T value = next_value<T>(data, size);
    char *text = to_str(value);
    fuzz::require(text != nullptr, "a text for every value");
    // Formats are the documented ones, chosen per type above.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
    int length = std::snprintf(nullptr, 0, documented_format<T>(), value);
    fuzz::require(length >= 0, "the value can be formatted");
    std::string expected(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(expected.data(), expected.size(), documented_format<T>(), value);
#pragma clang diagnostic pop
    // Byte for byte with the terminator: the character tags may hold NUL.
    fuzz::require(std::memcmp(text, expected.data(), expected.size()) == 0,
                  "the whole text in the documented format");
    std::free(text);
}

void check(char *(*to_str)(test_t_text), const std::uint8_t *&data, std::size_t &size) {
    std::string piece = fuzz::text(data, size);
    fuzz::require(to_str(piece.data()) == piece.data(), "a text is its own text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
#define TEST_T_CHECK_TO_STR_(TAG, T) check(TAG##_TO_STR, data, size);
    TEST_T_TAGS(TEST_T_CHECK_TO_STR_)
#undef TEST_T_CHECK_TO_STR_
    return 0;
}
