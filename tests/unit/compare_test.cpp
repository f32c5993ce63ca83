// COMPARE_N_<TAG>: exact order for integers, an absolute tolerance with strict
// bounds for floating types, text order for strings (nulls first).
#include "tag_traits.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Tag::compare takes addresses, so both values are first converted to locals of the tag's type. T
// may be wider than that type: compare<tags::TYPE_U_CHAR, int>(200, 10) compares the two numbers
// as unsigned characters.
template <class Tag, class T> int compare(T a, T b) {
    typename Tag::type x = a;
    typename Tag::type y = b;
    return Tag::compare(&x, &y);
}

template <class Tag> class integer_compare : public ::testing::Test {};
TYPED_TEST_SUITE(integer_compare, IntegerTags, tags::tag_name);

// A comparator that merely subtracts fails here: INT_MAX - INT_MIN wraps to -1 in 32 bits and
// would put the greatest int first.
TYPED_TEST(integer_compare, orders_the_extremes_exactly) {
    using T = typename TypeParam::type;
    constexpr T lowest = std::numeric_limits<T>::min();
    constexpr T highest = std::numeric_limits<T>::max();
    EXPECT_LT((compare<TypeParam, T>(lowest, highest)), 0);
    EXPECT_GT((compare<TypeParam, T>(highest, lowest)), 0);
    EXPECT_EQ((compare<TypeParam, T>(lowest, lowest)), 0);
    EXPECT_EQ((compare<TypeParam, T>(highest, highest)), 0);
    // Arithmetic on the small types is done in int, so the cast brings the neighbour back to T. A
    // step of 1 at either end must still count.
    EXPECT_GT((compare<TypeParam, T>(highest, T(highest - 1))), 0);
    EXPECT_LT((compare<TypeParam, T>(lowest, T(lowest + 1))), 0);
    EXPECT_LT((compare<TypeParam, T>(T(0), highest)), 0);
    EXPECT_LT((compare<TypeParam, T>(T(1), T(2))), 0);
    EXPECT_GT((compare<TypeParam, T>(T(2), T(1))), 0);
    // Only for signed types: T(-1) in an unsigned type is its highest value, which would turn the
    // expected order round.
    if constexpr (std::is_signed_v<T>) {
        EXPECT_LT((compare<TypeParam, T>(lowest, T(1))), 0);
        EXPECT_LT((compare<TypeParam, T>(T(-1), T(0))), 0);
        EXPECT_GT((compare<TypeParam, T>(T(0), lowest)), 0);
    } else {
        // Upper half of the range against small values: no wrapping difference.
        EXPECT_GT((compare<TypeParam, T>(T(highest / 2 + 1), T(0))), 0);
        EXPECT_LT((compare<TypeParam, T>(T(0), T(highest / 2 + 1))), 0);
    }
    // Shifting by 32 is undefined for a 32-bit type, so narrower tags drop this branch at compile
    // time. For both pairs below, a difference cut to a 32-bit int would be 0 and read as equal.
    if constexpr (sizeof(T) == 8) {
        // Values that differ only above the low 32 bits are not equal.
        constexpr T two_to_32 = T(1) << 32;
        EXPECT_GT((compare<TypeParam, T>(two_to_32, T(0))), 0);
        EXPECT_LT((compare<TypeParam, T>(T(5), T(two_to_32 + 5))), 0);
    }
}

TEST(integer_compare, examples_of_the_small_types) {
    EXPECT_GT((compare<tags::TYPE_U_CHAR, int>(200, 10)), 0);
    EXPECT_LT((compare<tags::TYPE_CHAR, int>(-100, 100)), 0);
    EXPECT_GT((compare<tags::TYPE_U_INT, unsigned>(1u << 31, 0)), 0);
    EXPECT_LT((compare<tags::TYPE_SIZE_T, size_t>(0, size_t(1) << 63)), 0);
}

// The scale of each floating tag and a value d for which scale * d is exactly
// 1 in the type's own arithmetic: the first difference that is not equal.
template <class T> struct tolerance;
// FloatingExtrema in the extrema test uses the same three scales, so a change of tolerance has to
// reach both places.
template <> struct tolerance<float> { static constexpr float scale = 1e8f; };
template <> struct tolerance<double> { static constexpr double scale = 1e11; };
template <> struct tolerance<long double> { static constexpr long double scale = 1e14L; };

// The rounded quotient 1 / scale may give a product just under or over 1. The first loop steps up
// until the product reaches 1, the second steps down while the next smaller value still reaches
// it, which leaves the smallest such d.
template <class T> T smallest_unequal_difference() {
    T d = T(1) / tolerance<T>::scale;
    while (tolerance<T>::scale * d < T(1))
        d = std::nextafter(d, T(1));
    while (tolerance<T>::scale * std::nextafter(d, T(0)) >= T(1))
        d = std::nextafter(d, T(0));
    return d;
}

template <class Tag> class floating_compare : public ::testing::Test {};
TYPED_TEST_SUITE(floating_compare, FloatingTags, tags::tag_name);

TYPED_TEST(floating_compare, tolerance_bounds_are_strict) {
    using T = typename TypeParam::type;
    const T d = smallest_unequal_difference<T>();
    const T inside = std::nextafter(d, T(0));
    // These two are preconditions about rounding, not about the comparison. ASSERT stops the test
    // here, so that a failure below can only mean that a bound is wrong.
    ASSERT_EQ(tolerance<T>::scale * d, T(1));
    ASSERT_LT(tolerance<T>::scale * inside, T(1));
    EXPECT_GT((compare<TypeParam, T>(d, T(0))), 0);
    EXPECT_LT((compare<TypeParam, T>(T(0), d)), 0);
    EXPECT_LT((compare<TypeParam, T>(-d, T(0))), 0);
    EXPECT_EQ((compare<TypeParam, T>(inside, T(0))), 0);
    EXPECT_EQ((compare<TypeParam, T>(T(0), inside)), 0);
    EXPECT_EQ((compare<TypeParam, T>(-inside, T(0))), 0);
}

// A NaN makes every ordered comparison false, so it can pass neither for equal nor for reliably
// smaller. The checks therefore ask only for a non-zero result and leave its sign open.
TYPED_TEST(floating_compare, nan_is_never_equal_and_infinities_order) {
    using T = typename TypeParam::type;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const T inf = std::numeric_limits<T>::infinity();
    const T highest = std::numeric_limits<T>::max();
    EXPECT_NE((compare<TypeParam, T>(nan, nan)), 0);
    EXPECT_NE((compare<TypeParam, T>(nan, T(1))), 0);
    EXPECT_NE((compare<TypeParam, T>(T(1), nan)), 0);
    EXPECT_NE((compare<TypeParam, T>(nan, inf)), 0);
    // inf - inf is NaN, so a scaled difference alone could not report two like infinities as
    // equal.
    EXPECT_EQ((compare<TypeParam, T>(inf, inf)), 0);
    EXPECT_EQ((compare<TypeParam, T>(-inf, -inf)), 0);
    EXPECT_LT((compare<TypeParam, T>(-inf, inf)), 0);
    EXPECT_GT((compare<TypeParam, T>(inf, highest)), 0);
    // The scaled difference overflows; the sign still comes from the values.
    EXPECT_GT((compare<TypeParam, T>(highest, -highest)), 0);
    EXPECT_LT((compare<TypeParam, T>(-highest, highest)), 0);
}

TYPED_TEST(floating_compare, tolerance_is_absolute_at_any_magnitude) {
    using T = typename TypeParam::type;
    const T big = T(1e6);
    // The second argument of nextafter only gives the direction. Near 1e6 adjacent doubles are
    // about 1.16e-10 apart, scaled about 11.6, so even neighbours differ; a relative tolerance
    // would call them equal.
    EXPECT_NE((compare<TypeParam, T>(big, std::nextafter(big, T(2e6)))), 0);
    EXPECT_GT((compare<TypeParam, T>(T(100), T(1))), 0);
    EXPECT_LT((compare<TypeParam, T>(T(1), T(2))), 0);
}

TEST(floating_compare, examples_of_each_precision) {
    // Adjacent floats near 1 are about 1.19e-7 apart: scaled about -11.9.
    EXPECT_LT((compare<tags::TYPE_FLOAT, float>(1.00001f, 1.0000101f)), 0);
    EXPECT_EQ((compare<tags::TYPE_FLOAT, float>(1.00001f, 1.00001f)), 0);
    // Scaled by 1e8 the difference is 0.5, inside the bound of 1.
    EXPECT_EQ((compare<tags::TYPE_FLOAT, float>(0.0f, 5e-9f)), 0);
    // Adjacent doubles near 1 are equal: scaled about 2.2e-5.
    EXPECT_EQ((compare<tags::TYPE_DOUBLE, double>(1.00000001, std::nextafter(1.00000001, 2.0))), 0);
    EXPECT_EQ((compare<tags::TYPE_DOUBLE, double>(1.0000000100000002, 1.00000001)), 0);
    // Here the scaled difference is about -10, well outside the bound.
    EXPECT_NE((compare<tags::TYPE_DOUBLE, double>(1.0, 1.0 + 1e-10)), 0);
    EXPECT_GT((compare<tags::TYPE_DOUBLE, double>(1.0, 0.5)), 0);
    // With the scale of 1e14, 1e-15 becomes 0.1 and is equal, while 1e-13 in the next line becomes
    // 10 and is not.
    EXPECT_EQ((compare<tags::TYPE_L_DOUBLE, long double>(1.0L, 1.0L + 1e-15L)), 0);
    EXPECT_NE((compare<tags::TYPE_L_DOUBLE, long double>(1.0L, 1.0L + 1e-13L)), 0);
    EXPECT_LT((compare<tags::TYPE_L_DOUBLE, long double>(1.0L, 2.0L)), 0);
}

// Either text may be null; sign is the expected sign of comparing a with b.
struct text_case {
    const char *a;
    const char *b;
    int sign;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// text_case. Null is replaced because streaming a null char pointer is undefined.
void PrintTo(const text_case &c, std::ostream *os) {
    *os << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
}

class string_compare : public ::testing::TestWithParam<text_case> {};

// Gives -1, 0 or 1, since only the sign of a comparison result carries meaning: -7 becomes 0 - 1 =
// -1.
int sign_of(int v) {
    return (v > 0) - (v < 0);
}

TEST_P(string_compare, follows_the_bytes_of_the_texts) {
    // Separate copies: equal texts behind different pointers are equal.
    std::string a = GetParam().a ? GetParam().a : "";
    std::string b = GetParam().b ? GetParam().b : "";
    // A std::string cannot be built from null, so the copy above holds an empty text in that case
    // and the null is restored here.
    char *pa = GetParam().a ? a.data() : nullptr;
    char *pb = GetParam().b ? b.data() : nullptr;
    EXPECT_EQ(sign_of(COMPARE_N_TYPE_STRING(&pa, &pb)), GetParam().sign);
    // Swapping the arguments must flip the sign, or a sort using the comparator would be
    // inconsistent.
    EXPECT_EQ(sign_of(COMPARE_N_TYPE_STRING(&pb, &pa)), -GetParam().sign);
}

// Each pair is listed in one order only, because the test body also checks the reverse.
INSTANTIATE_TEST_SUITE_P(
    texts, string_compare,
    ::testing::Values(text_case{"abc", "abc", 0}, text_case{"abc", "abd", -1},
                      text_case{"", "a", -1}, text_case{"", "", 0}, text_case{"ab", "abc", -1},
                      // Bytes compare as unsigned.
                      text_case{"\xff", "a", 1},
                      // A null orders before every text, the empty one included.
                      text_case{nullptr, nullptr, 0}, text_case{nullptr, "", -1},
                      text_case{nullptr, "abc", -1}));

// The function goes to qsort without a cast, so its signature must stay that of a qsort
// comparator. INT_MIN and INT_MAX in one array also rule out ordering by an overflowing
// difference.
TEST(compare, serves_as_a_qsort_comparator) {
    int values[] = {3, -1, 2, INT_MIN, INT_MAX, 0};
    qsort(values, 6, sizeof values[0], COMPARE_N_TYPE_INT);
    EXPECT_EQ(std::vector<int>(values, values + 6),
              (std::vector<int>{INT_MIN, -1, 0, 2, 3, INT_MAX}));
}

} // namespace
