// COPY_ARRAY_<TAG>: element-wise copies; texts go into the destination's own
// buffers.
#include "tag_traits.hpp"

#include <cstring>

namespace {

template <class Tag> class number_copy : public ::testing::Test {};
TYPED_TEST_SUITE(number_copy, NumberTags, tags::tag_name);

// The values differ from each other, so a wrong order shows. The 9 in the last place is a marker:
// with n = 3 it must survive although the source has a fourth element.
TYPED_TEST(number_copy, copies_n_elements_in_order_and_nothing_more) {
    using T = typename TypeParam::type;
    const T source[] = {T(1), T(2), T(3), T(4)};
    T destination[] = {T(9), T(9), T(9), T(9)};
    TypeParam::copy(destination, source, 3);
    EXPECT_EQ(destination[0], T(1));
    EXPECT_EQ(destination[1], T(2));
    EXPECT_EQ(destination[2], T(3));
    EXPECT_EQ(destination[3], T(9));
}

TYPED_TEST(number_copy, copies_nothing_when_n_is_0) {
    using T = typename TypeParam::type;
    const T source[] = {T(1)};
    T destination[] = {T(9)};
    TypeParam::copy(destination, source, 0);
    EXPECT_EQ(destination[0], T(9));
}

TEST(string_copy, copies_texts_into_the_destination_buffers) {
    char first[] = "one";
    char second[] = "three";
    char *source[] = {first, second};
    // The filler makes each byte written visible, the terminator included. Each buffer must hold
    // its whole text: "three" takes 6 of the 8 bytes.
    char buffer_a[8] = "xxxxxxx";
    char buffer_b[8] = "yyyyyyy";
    char *destination[] = {buffer_a, buffer_b};
    COPY_ARRAY_TYPE_STRING(destination, source, 2);
    // The pointers must be unchanged; copying them instead of the characters would leave both
    // arrays sharing one text.
    EXPECT_EQ(destination[0], buffer_a);
    EXPECT_EQ(destination[1], buffer_b);
    EXPECT_STREQ(buffer_a, "one");
    EXPECT_STREQ(buffer_b, "three");
    // With its terminator, and not beyond it.
    EXPECT_EQ(std::memcmp(buffer_a, "one\0xxx", 8), 0);
    // The source keeps its own texts.
    EXPECT_EQ(source[0], first);
    // Writing to the source afterwards proves that the copy has storage of its own.
    first[0] = 'O';
    EXPECT_STREQ(buffer_a, "one");
}

// The null source text must not be read, so a count of 0 has to end the copy before the first
// element.
TEST(string_copy, copies_nothing_when_n_is_0) {
    char *source[] = {nullptr};
    char buffer[] = "kept";
    char *destination[] = {buffer};
    COPY_ARRAY_TYPE_STRING(destination, source, 0);
    EXPECT_EQ(destination[0], buffer);
    EXPECT_STREQ(buffer, "kept");
}

} // namespace
