// Set-theoretic records: the identity arrangement 0 to n - 1.
#include "tag_traits.hpp"

#include <cstdint>

namespace {

// Runs for the unsigned tags. The tests check the creator and the checker against each other and
// also against arrays written by hand, so a mistake common to both would still show.
template <class Tag> class SetTheoric : public ::testing::Test {};
TYPED_TEST_SUITE(SetTheoric, UnsignedTags);

TYPED_TEST(SetTheoric, CreateHoldsZeroToNMinusOne) {
    using T = typename TypeParam::type;
    owned<typename TypeParam::set_theoric> s(TypeParam::create_set_theoric(4));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size, T(4));
    EXPECT_EQ(std::vector<T>(s->array, s->array + 4), (std::vector<T>{0, 1, 2, 3}));
    EXPECT_TRUE(TypeParam::is_set_theoric(s.get()));
}

TYPED_TEST(SetTheoric, CreateOfZeroOrUnrepresentableCountIsNull) {
    EXPECT_EQ(TypeParam::create_set_theoric(0), nullptr);
    EXPECT_EQ(TypeParam::create_set_theoric(SIZE_MAX), nullptr);
}

// A fault at any single position is found, not only at the first.
TYPED_TEST(SetTheoric, EveryPositionIsExamined) {
    using T = typename TypeParam::type;
    const std::size_t n = 5;
    for (std::size_t wrong = 0; wrong < n; ++wrong) {
        SCOPED_TRACE(wrong);
        owned<typename TypeParam::set_theoric> s(TypeParam::create_set_theoric(n));
        ASSERT_NE(s, nullptr);
        // The right value at a position is its index, so index + 1 is wrong everywhere. For
        // position 1 the array becomes {0, 2, 2, 3, 4}; at the last position it holds 5, the size
        // itself.
        s->array[wrong] = static_cast<T>(wrong + 1);
        EXPECT_FALSE(TypeParam::is_set_theoric(s.get()));
    }
}

TYPED_TEST(SetTheoric, HandBuiltArrays) {
    using T = typename TypeParam::type;
    struct {
        const char *what;
        std::vector<T> values;
        bool expected;
    } const cases[] = {
        {"0 2 1", {0, 2, 1}, false}, {"1 2 3", {1, 2, 3}, false}, {"0 1 5", {0, 1, 5}, false},
        {"0 1 2", {0, 1, 2}, true},  {"0 alone", {0}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases are const, so a writable copy supplies the array. The record only borrows it
        // and is not put in an owner, which would free memory that belongs to the vector.
        std::vector<T> values = c.values;
        typename TypeParam::set_theoric s = {static_cast<T>(values.size()), values.data()};
        EXPECT_EQ(TypeParam::is_set_theoric(&s), c.expected);
    }
}

TYPED_TEST(SetTheoric, EmptyRecordIsNotSetTheoric) {
    typename TypeParam::set_theoric empty = {0, nullptr};
    EXPECT_FALSE(TypeParam::is_set_theoric(&empty));
}

// The size is itself an unsigned char, so 255 is the largest that it can hold; 256 would wrap to
// 0. The values of the largest record run from 0 to 254.
TEST(SetTheoricLimits, UnsignedCharHoldsAtMost255) {
    owned<SET_THEORIC_TYPE_U_CHAR> s(CREATE_SET_THEORIC_TYPE_U_CHAR(255));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size, 255);
    for (unsigned i = 0; i < 255; ++i)
        ASSERT_EQ(s->array[i], i);
    EXPECT_TRUE(IS_SET_THEORIC_TYPE_U_CHAR(s.get()));
    EXPECT_EQ(CREATE_SET_THEORIC_TYPE_U_CHAR(256), nullptr);
}

TEST(SetTheoricLimits, UnsignedIntStopsBelowTwoToThe32) {
    // 2 to the 32 would become 0 in an unsigned int size, so the request must give null. The 70000
    // below is past the 16-bit limit of 65535, which shows that neither size nor elements are cut
    // to that width.
    EXPECT_EQ(CREATE_SET_THEORIC_TYPE_U_INT(std::size_t(1) << 32), nullptr);
    owned<SET_THEORIC_TYPE_U_INT> s(CREATE_SET_THEORIC_TYPE_U_INT(70000));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size, 70000u);
    EXPECT_EQ(s->array[69999], 69999u);
    EXPECT_TRUE(IS_SET_THEORIC_TYPE_U_INT(s.get()));
}

// The set-theoretic record's size has the element type, unlike the
// permutation record's: the two layouts differ for the narrow tags.
TEST(SetTheoricLimits, SizeHasTheElementType) {
    // sizeof does not evaluate its operand, so the member can be named without an object. The 8
    // for size_t holds on a 64-bit platform.
    EXPECT_EQ(sizeof(SET_THEORIC_TYPE_U_CHAR::size), 1u);
    EXPECT_EQ(sizeof(SET_THEORIC_TYPE_U_INT::size), 4u);
    EXPECT_EQ(sizeof(SET_THEORIC_TYPE_SIZE_T::size), 8u);
}

} // namespace
