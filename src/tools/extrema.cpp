// MAX_ARRAY_<TAG>, MIN_ARRAY_<TAG>, ARG_MAX_ARRAY_<TAG> and ARG_MIN_ARRAY_<TAG>.
#include "element.hpp"

namespace {

enum class extreme { greatest, least };

// Only a strictly greater (or less) element replaces the current extreme, so
// the first of equal extremes stays; within the floating tolerance counts as
// equal. Each element is measured against the current extreme, not element 0.
template <extreme kind, class T> std::size_t extreme_index(const T *array, std::size_t n) {
    if (array == nullptr)
        return 0;
    std::size_t current = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int order = test_t_internal::compare(array[current], array[i]);
        if ((kind == extreme::greatest && order < 0) || (kind == extreme::least && order > 0))
            current = i;
    }
    return current;
}

// A null array gives the element type's zero (a null pointer for texts).
template <extreme kind, class T> T extreme_value(const T *array, std::size_t n) {
    return array == nullptr ? T{} : array[extreme_index<kind>(array, n)];
}

} // namespace

#define TEST_T_DEFINE_EXTREMA_(TAG, T)                                                             \
    extern "C" T MAX_ARRAY_##TAG(const T *array, size_t n) {                                       \
        return extreme_value<extreme::greatest>(array, n);                                         \
    }                                                                                              \
    extern "C" T MIN_ARRAY_##TAG(const T *array, size_t n) {                                       \
        return extreme_value<extreme::least>(array, n);                                            \
    }                                                                                              \
    extern "C" size_t ARG_MAX_ARRAY_##TAG(const T *array, size_t n) {                              \
        return extreme_index<extreme::greatest>(array, n);                                         \
    }                                                                                              \
    extern "C" size_t ARG_MIN_ARRAY_##TAG(const T *array, size_t n) {                              \
        return extreme_index<extreme::least>(array, n);                                            \
    }
TEST_T_TAGS(TEST_T_DEFINE_EXTREMA_)
