// One struct per type tag that names its functions, so that typed tests are
// written once and run over several tags. Element types repeat (size_t is
// unsigned long here), so the tags, not the types, are the test parameters.
#ifndef TEST_T_TESTS_TAG_TRAITS_HPP
#define TEST_T_TESTS_TAG_TRAITS_HPP

#include "permutation_t.h"
#include "set_theoric_t.h"
#include "test_t_core.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tags {

// The six comparisons in the order of TEST_T_OPERATIONS.
enum operation { EQ, NE, LT, GT, LE, GE, operation_count };

#define TEST_T_PLAIN_EXPECTATION_(OP, TAG, T) expected_##OP##_##TAG,
#define TEST_T_NAMED_EXPECTATION_(OP, TAG, T) expected_##OP##_name_##TAG,
#define TEST_T_TAG_TRAITS_(TAG, T)                                                                 \
    struct TAG {                                                                                   \
        using type = T;                                                                            \
        using permutation = PERMUTATION_##TAG;                                                     \
        static constexpr const char *name = #TAG;                                                  \
        static constexpr auto compare = COMPARE_N_##TAG;                                           \
        static constexpr auto copy = COPY_ARRAY_##TAG;                                             \
        static constexpr auto to_str = TAG##_TO_STR;                                               \
        static constexpr bool (*plain[operation_count])(T, T) = {                                  \
            TEST_T_OPERATIONS(TEST_T_PLAIN_EXPECTATION_, TAG, T)};                                 \
        static constexpr bool (*named[operation_count])(T, T, const char *) = {                    \
            TEST_T_OPERATIONS(TEST_T_NAMED_EXPECTATION_, TAG, T)};                                 \
        static constexpr auto max = MAX_ARRAY_##TAG;                                               \
        static constexpr auto min = MIN_ARRAY_##TAG;                                               \
        static constexpr auto arg_max = ARG_MAX_ARRAY_##TAG;                                       \
        static constexpr auto arg_min = ARG_MIN_ARRAY_##TAG;                                       \
        static constexpr auto create_permutation = CREATE_PERMUTATION_##TAG;                       \
        static constexpr auto translate = TRANSLATE_TO_SET_THEORIC_SIZE_T_##TAG;                   \
        static constexpr auto is_permutation = IS_PERMUTATION_##TAG;                               \
    };
TEST_T_TAGS(TEST_T_TAG_TRAITS_)
#undef TEST_T_TAG_TRAITS_
#undef TEST_T_NAMED_EXPECTATION_
#undef TEST_T_PLAIN_EXPECTATION_

// The unsigned tags with their set-theoretic functions as well.
#define TEST_T_UNSIGNED_TAG_TRAITS_(TAG, T)                                                        \
    struct unsigned_##TAG : TAG {                                                                  \
        using set_theoric = SET_THEORIC_##TAG;                                                     \
        static constexpr auto is_permutation_set_theoric = IS_PERMUTATION_SET_THEORIC_##TAG;       \
        static constexpr auto create_set_theoric = CREATE_SET_THEORIC_##TAG;                       \
        static constexpr auto is_set_theoric = IS_SET_THEORIC_##TAG;                               \
    };
TEST_T_UNSIGNED_TAGS(TEST_T_UNSIGNED_TAG_TRAITS_)
#undef TEST_T_UNSIGNED_TAG_TRAITS_

template <class... Tags> struct tag_list {};

// Keeps the tags whose element type satisfies Keep, as ::testing::Types.
template <template <class> class Keep, class List, class... Kept> struct select;
template <template <class> class Keep, class... Kept> struct select<Keep, tag_list<>, Kept...> {
    using type = ::testing::Types<Kept...>;
};
template <template <class> class Keep, class First, class... Rest, class... Kept>
struct select<Keep, tag_list<First, Rest...>, Kept...> {
    using type = std::conditional_t<Keep<typename First::type>::value,
                                    typename select<Keep, tag_list<Rest...>, Kept..., First>::type,
                                    typename select<Keep, tag_list<Rest...>, Kept...>::type>;
};

// The leading void only swallows the comma before the first tag.
template <class List> struct drop_first;
template <class First, class... Rest> struct drop_first<tag_list<First, Rest...>> {
    using type = tag_list<Rest...>;
};
#define TEST_T_TAG_IN_LIST_(TAG, T) , TAG
using every_tag = drop_first<tag_list<void TEST_T_TAGS(TEST_T_TAG_IN_LIST_)>>::type;
#undef TEST_T_TAG_IN_LIST_

template <class T> struct any_type : std::true_type {};

// Names typed tests after the tag: integer_compare/TYPE_INT.
struct tag_name {
    template <class Tag> static std::string GetName(int) { return Tag::name; }
};

} // namespace tags

// Every tag, and the tags of one kind, all drawn from the one tag list.
using AllTags = tags::select<tags::any_type, tags::every_tag>::type;
using IntegerTags = tags::select<std::is_integral, tags::every_tag>::type;
using NumberTags = tags::select<std::is_arithmetic, tags::every_tag>::type;

// A spread of tags: narrow and wide, signed and unsigned, floating, text.
using SeveralTags = ::testing::Types<tags::TYPE_CHAR, tags::TYPE_U_CHAR, tags::TYPE_INT,
                                     tags::TYPE_U_L_INT, tags::TYPE_SIZE_T, tags::TYPE_FLOAT,
                                     tags::TYPE_DOUBLE, tags::TYPE_L_DOUBLE, tags::TYPE_STRING>;
using UnsignedTags = ::testing::Types<tags::unsigned_TYPE_U_CHAR, tags::unsigned_TYPE_U_INT,
                                      tags::unsigned_TYPE_U_L_INT, tags::unsigned_TYPE_SIZE_T>;
using FloatingTags = ::testing::Types<tags::TYPE_FLOAT, tags::TYPE_DOUBLE, tags::TYPE_L_DOUBLE>;

// Elements of a tag built from small ordinals: ordinal i orders before i + 1.
// Texts live in buffers of their own, one per element, so that equal texts
// sit behind distinct pointers and a result can be traced to its position.
template <class Tag> class elements {
  public:
    using T = typename Tag::type;

    explicit elements(const std::vector<int> &ordinals) {
        for (int ordinal : ordinals) {
            if constexpr (std::is_same_v<T, test_t_text>) {
                texts_.push_back(
                    std::make_unique<std::string>(1, static_cast<char>('a' + ordinal)));
                values_.push_back(texts_.back()->data());
            } else {
                values_.push_back(static_cast<T>(ordinal));
            }
        }
    }

    T *data() { return values_.data(); }
    std::size_t size() const { return values_.size(); }
    T operator[](std::size_t i) const { return values_[i]; }

  private:
    std::vector<std::unique_ptr<std::string>> texts_;
    std::vector<T> values_;
};

// Owner of a record from the tools: the array, then the record.
struct record_free {
    template <class Record> void operator()(Record *record) const {
        std::free(record->array);
        std::free(record);
    }
};
template <class Record> using owned = std::unique_ptr<Record, record_free>;

template <class Record> std::vector<std::size_t> ranks_of(const Record &record) {
    return std::vector<std::size_t>(record.array, record.array + record.size);
}

#endif
