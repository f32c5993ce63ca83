// COMPARE_N_<TAG> and COPY_ARRAY_<TAG> for every tag.
#include "element.hpp"

// Stamps out, for each tag in TEST_T_TAGS, C-callable wrappers over the compare and copy_array
// templates. The comparator takes untyped pointers, as qsort requires, so both must point to
// elements of the tag's own T.
#define TEST_T_DEFINE_PRIMITIVES_(TAG, T)                                                          \
    extern "C" int COMPARE_N_##TAG(const void *a, const void *b) {                                 \
        return test_t_internal::compare(*static_cast<const T *>(a), *static_cast<const T *>(b));   \
    }                                                                                              \
    extern "C" void COPY_ARRAY_##TAG(T *destination, const T *source, size_t n) {                  \
        test_t_internal::copy_array(destination, source, n);                                       \
    }
TEST_T_TAGS(TEST_T_DEFINE_PRIMITIVES_)
