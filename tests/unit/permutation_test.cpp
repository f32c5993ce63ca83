// Permutation records, their translation into ranks and the permutation tests.
#include "tag_traits.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>

namespace {

using sizes = std::vector<std::size_t>;

// Gives null when the record could not be made, and the caller asserts on that. The elements are
// copied one by one, which for texts means the pointers only, so the values passed in must outlive
// the record.
template <class Tag> owned<typename Tag::permutation> make_permutation(elements<Tag> &values) {
    owned<typename Tag::permutation> p(Tag::create_permutation(values.size()));
    if (p)
        std::copy_n(values.data(), values.size(), p->array);
    return p;
}

template <class Tag> class Permutation : public ::testing::Test {};
TYPED_TEST_SUITE(Permutation, SeveralTags);

TYPED_TEST(Permutation, CreateGivesRecordOfTheCount) {
    owned<typename TypeParam::permutation> p(TypeParam::create_permutation(3));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->size, 3u);
    ASSERT_NE(p->array, nullptr);
    elements<TypeParam> values({0, 1, 2});
    std::copy_n(values.data(), 3, p->array);
    // Index 2 is the last slot of a record of 3, so this uses the array up to its end.
    EXPECT_EQ(p->array[2], values[2]);
}

// With SIZE_MAX elements the byte count overflows for element types wider than one byte, and for
// one-byte types no heap can meet it. Both must end in null, not in a small block.
TYPED_TEST(Permutation, CreateOfZeroOrUnrepresentableCountIsNull) {
    EXPECT_EQ(TypeParam::create_permutation(0), nullptr);
    EXPECT_EQ(TypeParam::create_permutation(SIZE_MAX), nullptr);
}

// ranks[i] is the rank of the element at position i, not the position of the element with rank i.
// For 7 5 5 the 7 is the largest and has rank 2, and the two 5s take 0 and 1 from left to right:
// {2, 0, 1}.
struct translation_case {
    const char *what;
    std::vector<int> ordinals;
    sizes ranks;
};

// Equal elements take consecutive ranks by position; for texts the equal
// elements are distinct pointers to equal texts.
TYPED_TEST(Permutation, RanksInAscendingOrderTiesByPosition) {
    const translation_case cases[] = {
        {"one element", {7}, {0}},
        {"BAYCDZ", {1, 0, 24, 2, 3, 25}, {1, 0, 4, 2, 3, 5}},
        {"5 5 7", {5, 5, 7}, {0, 1, 2}},
        {"7 5 5", {7, 5, 5}, {2, 0, 1}},
        {"5 7 5", {5, 7, 5}, {0, 2, 1}},
        {"all equal", {3, 3, 3, 3}, {0, 1, 2, 3}},
        {"descending", {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}},
        {"two pairs", {2, 1, 2, 1}, {2, 0, 3, 1}},
    };
    for (const translation_case &c : cases) {
        SCOPED_TRACE(c.what);
        elements<TypeParam> values(c.ordinals);
        auto p = make_permutation(values);
        ASSERT_NE(p, nullptr);
        owned<PERMUTATION_TYPE_SIZE_T> ranks(TypeParam::translate(p.get()));
        ASSERT_NE(ranks, nullptr);
        EXPECT_EQ(ranks_of(*ranks), c.ranks);
        // True even when all elements are equal, since ties still get different ranks and the
        // ranks hold 0 to n - 1 once each.
        EXPECT_TRUE(TypeParam::is_permutation(p.get()));
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(p->array[i], values[i]) << "element " << i << " was moved";
    }
}

TYPED_TEST(Permutation, NullRecord) {
    EXPECT_EQ(TypeParam::translate(nullptr), nullptr);
    EXPECT_FALSE(TypeParam::is_permutation(nullptr));
}

// Many equal elements in a shuffled order, where qsort's arrangement of equal
// elements differs from their order in the input.
TEST(Permutation, ManyTiesAreRankedByPosition) {
    // 200 values of only five kinds make long runs of ties. The generator's seed is fixed and its
    // sequence is set by the standard, so every run sees the same input.
    std::vector<int> values(200);
    std::mt19937 shuffle(7);
    for (int &value : values)
        value = static_cast<int>(shuffle() % 5);
    owned<PERMUTATION_TYPE_INT> p(CREATE_PERMUTATION_TYPE_INT(values.size()));
    ASSERT_NE(p, nullptr);
    std::copy(values.begin(), values.end(), p->array);

    sizes expected(values.size());
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    // An independent answer: a stable sort of the positions keeps equal values in input order. The
    // loop below then inverts the result, as order maps rank to position and the ranks map
    // position to rank. For values 7 5 5, order is {1, 2, 0} and expected becomes {2, 0, 1}.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        expected[order[rank]] = rank;

    owned<PERMUTATION_TYPE_SIZE_T> ranks(TRANSLATE_TO_SET_THEORIC_SIZE_T_TYPE_INT(p.get()));
    ASSERT_NE(ranks, nullptr);
    EXPECT_EQ(ranks_of(*ranks), expected);
}

TEST(Permutation, DoublesWithinToleranceRankedByPosition) {
    owned<PERMUTATION_TYPE_DOUBLE> p(CREATE_PERMUTATION_TYPE_DOUBLE(2));
    // The larger value comes first on purpose. An exact comparison would rank them {1, 0}; the two
    // differ by only 5e-12, count as equal and keep their positions, {0, 1}.
    p->array[0] = 1.0 + 5e-12;
    p->array[1] = 1.0;
    owned<PERMUTATION_TYPE_SIZE_T> ranks(TRANSLATE_TO_SET_THEORIC_SIZE_T_TYPE_DOUBLE(p.get()));
    EXPECT_EQ(ranks_of(*ranks), (sizes{0, 1}));
    EXPECT_TRUE(IS_PERMUTATION_TYPE_DOUBLE(p.get()));
}

TEST(Permutation, TextsAndCallersPointersUntouched) {
    char pear[] = "pear", apple[] = "apple", fig[] = "fig";
    owned<PERMUTATION_TYPE_STRING> p(CREATE_PERMUTATION_TYPE_STRING(3));
    p->array[0] = pear;
    p->array[1] = apple;
    p->array[2] = fig;
    owned<PERMUTATION_TYPE_SIZE_T> ranks(TRANSLATE_TO_SET_THEORIC_SIZE_T_TYPE_STRING(p.get()));
    // In alphabetical order apple is 0, fig is 1 and pear is 2, read off here in the order pear,
    // apple, fig.
    EXPECT_EQ(ranks_of(*ranks), (sizes{2, 0, 1}));
    EXPECT_TRUE(IS_PERMUTATION_TYPE_STRING(p.get()));
    EXPECT_EQ(p->array[0], pear);
    EXPECT_EQ(p->array[1], apple);
    EXPECT_EQ(p->array[2], fig);
    EXPECT_STREQ(pear, "pear");
    EXPECT_STREQ(apple, "apple");
    EXPECT_STREQ(fig, "fig");
}

// A NaN equals nothing, so no rank reaches its position, whatever order qsort
// leaves it in: the position holds n and the array is not a permutation.
template <class Tag> class UnreachedPosition : public ::testing::Test {};
TYPED_TEST_SUITE(UnreachedPosition, FloatingTags);

TYPED_TEST(UnreachedPosition, NaNHoldsTheCount) {
    using T = typename TypeParam::type;
    owned<typename TypeParam::permutation> p(TypeParam::create_permutation(2));
    p->array[0] = std::numeric_limits<T>::quiet_NaN();
    p->array[1] = T(1);
    owned<PERMUTATION_TYPE_SIZE_T> ranks(TypeParam::translate(p.get()));
    ASSERT_NE(ranks, nullptr);
    // The valid ranks for two elements are 0 and 1, so 2 cannot be mistaken for one. The rank of
    // the second element is left unchecked.
    EXPECT_EQ(ranks->array[0], 2u);
    EXPECT_FALSE(TypeParam::is_permutation(p.get()));
}

template <class Tag> class SetTheoricPermutation : public ::testing::Test {};
TYPED_TEST_SUITE(SetTheoricPermutation, UnsignedTags);

struct set_theoric_case {
    const char *what;
    std::vector<int> values;
    bool expected;
};

// The cases separate two ways to fail. In 0 2 2 every value is below the size and only the repeat
// gives it away; in 0 1 3 nothing repeats but 3 is out of range. The values are small enough for
// the narrowest tag.
TYPED_TEST(SetTheoricPermutation, HoldsZeroToNMinusOneEachOnce) {
    using T = typename TypeParam::type;
    const set_theoric_case cases[] = {
        {"2 0 1", {2, 0, 1}, true},
        {"identity", {0, 1, 2, 3}, true},
        {"0 alone", {0}, true},
        {"1 alone", {1}, false},
        {"repeated value", {0, 2, 2}, false},
        {"value equal to the size", {0, 1, 3}, false},
        {"counted from 1", {1, 2, 3}, false},
        {"repeat at the end", {2, 0, 1, 1}, false},
    };
    for (const set_theoric_case &c : cases) {
        SCOPED_TRACE(c.what);
        owned<typename TypeParam::permutation> p(TypeParam::create_permutation(c.values.size()));
        ASSERT_NE(p, nullptr);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            p->array[i] = static_cast<T>(c.values[i]);
        EXPECT_EQ(TypeParam::is_permutation_set_theoric(p.get()), c.expected);
    }
}

// With no elements there is nothing missing or repeated, so the empty record passes, and its null
// array must not be read. A set-theoretic record of size 0 is refused by its own check instead.
TYPED_TEST(SetTheoricPermutation, EmptyRecordPassesNullFails) {
    typename TypeParam::permutation empty = {0, nullptr};
    EXPECT_TRUE(TypeParam::is_permutation_set_theoric(&empty));
    EXPECT_FALSE(TypeParam::is_permutation_set_theoric(nullptr));
}

TYPED_TEST(SetTheoricPermutation, CountersThatCannotBeHadSayWhy) {
    typename TypeParam::type element = 0;
    // The size claims far more than the single element behind it, so the counters must be refused
    // before the array is walked. A read past the element would leave valid memory.
    typename TypeParam::permutation huge = {SIZE_MAX, &element};
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(TypeParam::is_permutation_set_theoric(&huge));
    // Fetching the text also ends the capture begun above; without this call the output of later
    // tests would be swallowed.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "can't alloc count_array_i\n");
}

// 256 elements are possible because the size of this record is not an unsigned char, so each value
// 0 to 255 fits once. Copying one slot over another then repeats one value and loses another,
// whatever order the shuffle gave.
TEST(SetTheoricPermutation, AllValuesOfUnsignedChar) {
    owned<PERMUTATION_TYPE_U_CHAR> p(CREATE_PERMUTATION_TYPE_U_CHAR(256));
    std::iota(p->array, p->array + 256, 0);
    std::shuffle(p->array, p->array + 256, std::mt19937(3));
    EXPECT_TRUE(IS_PERMUTATION_SET_THEORIC_TYPE_U_CHAR(p.get()));
    p->array[17] = p->array[18];
    EXPECT_FALSE(IS_PERMUTATION_SET_THEORIC_TYPE_U_CHAR(p.get()));
}

// Values are compared with the size at full width, never truncated.
TEST(SetTheoricPermutation, WideValuesAreNotTruncated) {
    owned<PERMUTATION_TYPE_SIZE_T> p(CREATE_PERMUTATION_TYPE_SIZE_T(2));
    p->array[0] = 1;
    // Cut to 32 bits this value would be 0, and {1, 0} would wrongly pass as a permutation. The
    // same holds for the top bit set in the second record.
    p->array[1] = size_t(1) << 32;
    EXPECT_FALSE(IS_PERMUTATION_SET_THEORIC_TYPE_SIZE_T(p.get()));
    owned<PERMUTATION_TYPE_U_L_INT> q(CREATE_PERMUTATION_TYPE_U_L_INT(2));
    q->array[0] = 1;
    q->array[1] = 1UL << 63;
    EXPECT_FALSE(IS_PERMUTATION_SET_THEORIC_TYPE_U_L_INT(q.get()));
}

} // namespace
