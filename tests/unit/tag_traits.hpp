// One struct per type tag that names its functions, so that typed tests are
// written once and run over several tags. Element types repeat (size_t is
// unsigned long here), so the tags, not the types, are the test parameters.
#ifndef TEST_T_TESTS_TAG_TRAITS_HPP
#define TEST_T_TESTS_TAG_TRAITS_HPP

#include "permutation_t.h"
#include "set_theoric_t.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tags {

#define TEST_T_TAG_TRAITS_(TAG, T)                                                                 \
    struct TAG {                                                                                   \
        using type = T;                                                                            \
        using permutation = PERMUTATION_##TAG;                                                     \
        static constexpr auto compare = COMPARE_N_##TAG;                                           \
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

} // namespace tags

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
