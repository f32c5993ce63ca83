// One descriptor type per type tag, stamped out from TEST_T_TAGS, so that
// typed tests run the same checks over every tag's functions.
#ifndef TEST_T_UNIT_TAGS_HPP
#define TEST_T_UNIT_TAGS_HPP

#include "test_t_core.h"
#include "tools_t.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace unit {

// The six comparisons in the order of TEST_T_OPERATIONS.
enum operation { EQ, NE, LT, GT, LE, GE, operation_count };

// The trailing comma separates the entries that TEST_T_OPERATIONS generates; a braced initialiser
// accepts the one left after the last entry.
#define UNIT_PLAIN_EXPECTATION_(OP, TAG, T) expected_##OP##_##TAG,
#define UNIT_NAMED_EXPECTATION_(OP, TAG, T) expected_##OP##_name_##TAG,
// For TYPE_INT this defines TYPE_INT_tag, whose name is "TYPE_INT" and whose plain[LT] is
// expected_LT_TYPE_INT. The tables are indexed by the operation enum, so its order must follow
// TEST_T_OPERATIONS: a swapped pair would still compile, as the signatures are the same, but would
// test the wrong comparison. An operation added to the list alone gives too many initialisers and
// does not compile.
#define UNIT_DEFINE_TAG_(TAG, T)                                                                   \
    struct TAG##_tag {                                                                             \
        using type = T;                                                                            \
        static constexpr const char *name = #TAG;                                                  \
        static int compare(const void *a, const void *b) { return COMPARE_N_##TAG(a, b); }         \
        static void copy(T *destination, const T *source, size_t n) {                              \
            COPY_ARRAY_##TAG(destination, source, n);                                              \
        }                                                                                          \
        static char *to_str(T value) { return TAG##_TO_STR(value); }                               \
        static constexpr bool (*plain[operation_count])(T, T) = {                                  \
            TEST_T_OPERATIONS(UNIT_PLAIN_EXPECTATION_, TAG, T)};                                   \
        static constexpr bool (*named[operation_count])(T, T, const char *) = {                    \
            TEST_T_OPERATIONS(UNIT_NAMED_EXPECTATION_, TAG, T)};                                   \
    };
// The helper macros are expanded here, not where UNIT_DEFINE_TAG_ is defined, so they must stay
// defined until after this line.
TEST_T_TAGS(UNIT_DEFINE_TAG_)
#undef UNIT_DEFINE_TAG_
#undef UNIT_NAMED_EXPECTATION_
#undef UNIT_PLAIN_EXPECTATION_

template <class... Tags> struct tag_list {};

// Keeps the tags whose element type satisfies Keep, as ::testing::Types.
template <template <class> class Keep, class List, class... Kept> struct select_tags;
// Ends the recursion: with no tags left to examine, Kept holds the chosen ones in their original
// order.
template <template <class> class Keep, class... Kept>
struct select_tags<Keep, tag_list<>, Kept...> {
    using type = ::testing::Types<Kept...>;
};
// Takes one tag off the front and appends it to Kept only if Keep holds for its type. With
// std::is_integral and tags of int, float and long, Kept grows from nothing to int, stays so at
// float, and ends as int, long. Both continuations are instantiated before conditional_t picks
// one.
template <template <class> class Keep, class First, class... Rest, class... Kept>
struct select_tags<Keep, tag_list<First, Rest...>, Kept...> {
    using type =
        std::conditional_t<Keep<typename First::type>::value,
                           typename select_tags<Keep, tag_list<Rest...>, Kept..., First>::type,
                           typename select_tags<Keep, tag_list<Rest...>, Kept...>::type>;
};

// The leading void only swallows the comma before the first tag.
template <class List> struct drop_first;
// Only a list with at least one entry matches; an empty one reaches the undefined primary template
// and does not compile.
template <class First, class... Rest> struct drop_first<tag_list<First, Rest...>> {
    using type = tag_list<Rest...>;
};
// The comma comes first, so two tags A and B expand to tag_list<void , A_tag , B_tag>.
#define UNIT_TAG_IN_LIST_(TAG, T) , TAG##_tag
using every_tag = drop_first<tag_list<void TEST_T_TAGS(UNIT_TAG_IN_LIST_)>>::type;
#undef UNIT_TAG_IN_LIST_

// Accepts whatever type it is given, so all_tags goes through the same selection as the narrower
// lists.
template <class T> struct any_type : std::true_type {};
// True for integral and floating-point types alike, so number_tags holds the tags of integer_tags
// and floating_tags together.
template <class T> struct is_number : std::is_arithmetic<T> {};

using all_tags = select_tags<any_type, every_tag>::type;
using integer_tags = select_tags<std::is_integral, every_tag>::type;
using floating_tags = select_tags<std::is_floating_point, every_tag>::type;
using number_tags = select_tags<is_number, every_tag>::type;

// Prints the tag's name in test names.
struct tag_name {
    // GoogleTest passes the type's position in the list, which is ignored because the tag's own
    // name already tells the instances apart.
    template <class Tag> static std::string GetName(int) { return Tag::name; }
};

} // namespace unit

#endif
