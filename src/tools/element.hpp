// The element operations that every typed family is written over once.
#ifndef TEST_T_ELEMENT_HPP
#define TEST_T_ELEMENT_HPP

#include "tools_t.h"

#include <cstring>
#include <type_traits>

namespace test_t_internal {

// Absolute tolerance of the floating types: values whose scaled difference
// lies strictly inside (-1, 1) are equal.
template <class T> constexpr T tolerance_scale();
template <> constexpr float tolerance_scale<float>() {
    return 1e8f;
}
template <> constexpr double tolerance_scale<double>() {
    return 1e11;
}
template <> constexpr long double tolerance_scale<long double>() {
    return 1e14L;
}

// Three-way comparison of two elements; only the sign matters.
template <class T> int compare(const T &a, const T &b) {
    if constexpr (std::is_floating_point_v<T>) {
        T scaled = tolerance_scale<T>() * (a - b);
        if (-1 < scaled && scaled < 1)
            return 0;
        if (a < b)
            return -1;
        if (a > b)
            return 1;
        // Equal infinities; a NaN on either side is never equal.
        return a == b ? 0 : 1;
    } else {
        return (a > b) - (a < b);
    }
}

// A null text orders before every text and equals another null.
template <> inline int compare<test_t_text>(const test_t_text &a, const test_t_text &b) {
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    return std::strcmp(a, b);
}

// Element-wise assignment; texts are copied into the destination's buffers.
template <class T> void copy_array(T *destination, const T *source, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<T, test_t_text>)
            std::strcpy(destination[i], source[i]);
        else
            destination[i] = source[i];
    }
}

} // namespace test_t_internal

#endif
