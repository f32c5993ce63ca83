// MAX_ARRAY_<TAG>, MIN_ARRAY_<TAG>, ARG_MAX_ARRAY_<TAG>, ARG_MIN_ARRAY_<TAG>.
#include "tag_traits.hpp"

#include <cmath>

namespace {

template <class Tag> class Extrema : public ::testing::Test {};
TYPED_TEST_SUITE(Extrema, SeveralTags);

struct extrema_case {
    const char *what;
    std::vector<int> ordinals;
    std::size_t arg_max;
    std::size_t arg_min;
};

// The value results are checked to be the very element at the index: for
// texts that is the pointer at that position, which tells equal texts apart.
TYPED_TEST(Extrema, FirstOfEqualExtremesWins) {
    const extrema_case cases[] = {
        {"one element", {4}, 0, 0},
        {"ascending", {1, 2, 3}, 2, 0},
        {"descending", {3, 2, 1}, 0, 2},
        {"equal greatest", {3, 7, 7, 1}, 1, 3},
        {"equal least", {5, 1, 9, 1}, 2, 1},
        {"all equal", {2, 2, 2}, 0, 0},
        {"extremes at the ends", {0, 4, 4, 9}, 3, 0},
    };
    for (const extrema_case &c : cases) {
        SCOPED_TRACE(c.what);
        elements<TypeParam> array(c.ordinals);
        EXPECT_EQ(TypeParam::arg_max(array.data(), array.size()), c.arg_max);
        EXPECT_EQ(TypeParam::arg_min(array.data(), array.size()), c.arg_min);
        EXPECT_EQ(TypeParam::max(array.data(), array.size()), array[c.arg_max]);
        EXPECT_EQ(TypeParam::min(array.data(), array.size()), array[c.arg_min]);
    }
}

TYPED_TEST(Extrema, NullArrayGivesZero) {
    using T = typename TypeParam::type;
    EXPECT_EQ(TypeParam::max(nullptr, 3), T{});
    EXPECT_EQ(TypeParam::min(nullptr, 3), T{});
    EXPECT_EQ(TypeParam::arg_max(nullptr, 3), 0u);
    EXPECT_EQ(TypeParam::arg_min(nullptr, 3), 0u);
}

// Element 0 is the answer before any element is looked at.
TYPED_TEST(Extrema, NoElementCountedGivesElementZero) {
    elements<TypeParam> array({2, 9, 0});
    EXPECT_EQ(TypeParam::max(array.data(), 0), array[0]);
    EXPECT_EQ(TypeParam::min(array.data(), 0), array[0]);
    EXPECT_EQ(TypeParam::arg_max(array.data(), 0), 0u);
    EXPECT_EQ(TypeParam::arg_min(array.data(), 0), 0u);
}

// Only the first n elements are looked at.
TYPED_TEST(Extrema, CountLimitsTheScan) {
    elements<TypeParam> array({2, 1, 9, 0});
    EXPECT_EQ(TypeParam::arg_max(array.data(), 2), 0u);
    EXPECT_EQ(TypeParam::arg_min(array.data(), 2), 1u);
}

// The full range of each numeric type, where a difference formed in a
// narrower or wrapping type would get the order wrong.
template <class Tag> class NumericExtrema : public ::testing::Test {};
using NumericTags =
    ::testing::Types<tags::TYPE_CHAR, tags::TYPE_U_CHAR, tags::TYPE_INT, tags::TYPE_U_INT,
                     tags::TYPE_L_INT, tags::TYPE_U_L_INT, tags::TYPE_SIZE_T, tags::TYPE_FLOAT,
                     tags::TYPE_DOUBLE, tags::TYPE_L_DOUBLE>;
TYPED_TEST_SUITE(NumericExtrema, NumericTags);

TYPED_TEST(NumericExtrema, WholeRangeOfTheType) {
    using T = typename TypeParam::type;
    using limits = std::numeric_limits<T>;
    T array[] = {T(1), limits::max(), T(0), limits::lowest(), T(2)};
    const std::size_t lowest_at = limits::lowest() == T(0) ? 2 : 3;
    EXPECT_EQ(TypeParam::max(array, 5), limits::max());
    EXPECT_EQ(TypeParam::arg_max(array, 5), 1u);
    EXPECT_EQ(TypeParam::min(array, 5), limits::lowest());
    EXPECT_EQ(TypeParam::arg_min(array, 5), lowest_at);
}

TEST(NumericExtrema, ValuesThatDifferByWholeWords) {
    long int longs[] = {1L << 32, 0, 1L << 33};
    EXPECT_EQ(ARG_MIN_ARRAY_TYPE_L_INT(longs, 3), 1u);
    EXPECT_EQ(ARG_MAX_ARRAY_TYPE_L_INT(longs, 3), 2u);
    size_t sizes[] = {0, size_t(1) << 63, 5};
    EXPECT_EQ(MAX_ARRAY_TYPE_SIZE_T(sizes, 3), size_t(1) << 63);
    char chars[] = {-5, -100, 3};
    EXPECT_EQ(MIN_ARRAY_TYPE_CHAR(chars, 3), -100);
    EXPECT_EQ(MAX_ARRAY_TYPE_CHAR(chars, 3), 3);
    unsigned char bytes[] = {5, 200, 5};
    EXPECT_EQ(MAX_ARRAY_TYPE_U_CHAR(bytes, 3), 200);
    EXPECT_EQ(ARG_MIN_ARRAY_TYPE_U_CHAR(bytes, 3), 0u);
}

// Floating values closer than the tolerance are equal, so the one already
// held stays; each element is measured against the current extreme.
template <class Tag> class FloatingExtrema : public ::testing::Test {
  protected:
    using T = typename Tag::type;
    // One unit of the tolerance: a scaled difference of 1.
    static constexpr T unit = T(1) / (std::is_same_v<T, float>    ? T(1e8)
                                      : std::is_same_v<T, double> ? T(1e11)
                                                                  : T(1e14L));
};
TYPED_TEST_SUITE(FloatingExtrema, FloatingTags);

TYPED_TEST(FloatingExtrema, WithinToleranceDoesNotReplace) {
    using T = typename TypeParam::type;
    const T u = TestFixture::unit;
    T slightly_greater[] = {T(0), T(0.5) * u};
    EXPECT_EQ(TypeParam::arg_max(slightly_greater, 2), 0u);
    EXPECT_EQ(TypeParam::max(slightly_greater, 2), T(0));
    T slightly_less[] = {T(0), T(-0.5) * u};
    EXPECT_EQ(TypeParam::arg_min(slightly_less, 2), 0u);
    EXPECT_EQ(TypeParam::min(slightly_less, 2), T(0));
    T beyond[] = {T(0), T(2) * u, T(-2) * u};
    EXPECT_EQ(TypeParam::arg_max(beyond, 3), 1u);
    EXPECT_EQ(TypeParam::arg_min(beyond, 3), 2u);
}

// 1.8 units above element 0, but only 0.6 above the extreme held by then.
TYPED_TEST(FloatingExtrema, ComparedWithCurrentExtremeNotFirstElement) {
    using T = typename TypeParam::type;
    const T u = TestFixture::unit;
    T rising[] = {T(0), T(1.2) * u, T(1.8) * u};
    EXPECT_EQ(TypeParam::arg_max(rising, 3), 1u);
    T falling[] = {T(0), T(-1.2) * u, T(-1.8) * u};
    EXPECT_EQ(TypeParam::arg_min(falling, 3), 1u);
}

TEST(FloatingExtrema, NearOneAndFarApart) {
    double close[] = {1.0, 1.0 + 1e-12};
    EXPECT_EQ(ARG_MAX_ARRAY_TYPE_DOUBLE(close, 2), 0u);
    double apart[] = {1.0, 1.0 + 1e-10};
    EXPECT_EQ(ARG_MAX_ARRAY_TYPE_DOUBLE(apart, 2), 1u);
    float floats[] = {1.0f, 100.0f, 50.0f};
    EXPECT_EQ(MAX_ARRAY_TYPE_FLOAT(floats, 3), 100.0f);
}

TEST(StringExtrema, ThePointerItselfIsReturned) {
    char pear[] = "pear", apple[] = "apple", other_pear[] = "pear";
    char *texts[] = {pear, apple, other_pear};
    EXPECT_EQ(MAX_ARRAY_TYPE_STRING(texts, 3), pear);
    EXPECT_EQ(MIN_ARRAY_TYPE_STRING(texts, 3), apple);
    EXPECT_EQ(ARG_MIN_ARRAY_TYPE_STRING(texts, 3), 1u);
    EXPECT_STREQ(pear, "pear");
}

} // namespace
