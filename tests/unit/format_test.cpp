// <TAG>_TO_STR: the text of one value in a buffer that the caller owns.
#include "tag_traits.hpp"

#include <malloc.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Frees a text that the caller owns when the scope ends, so a failed ASSERT_NE, which returns from
// the test at once, leaks nothing. A null text is fine, since free ignores null. The struct holds
// a bare pointer, so it must not be copied: both copies would free the same buffer.
struct owned_text {
    char *text;
    ~owned_text() { std::free(text); }
};

// The conversion is kept as a callable, so it runs inside the test body and the buffer it returns
// gets an owner there. A ready-made pointer in the table would be shared by whoever copies the
// case.
struct format_case {
    const char *label;
    std::function<char *()> make;
    std::string expected;
};

void PrintTo(const format_case &c, std::ostream *os) {
    *os << c.label;
}

class to_str : public ::testing::TestWithParam<format_case> {};

TEST_P(to_str, formats_the_value) {
    owned_text result{GetParam().make()};
    ASSERT_NE(result.text, nullptr);
    EXPECT_EQ(std::string(result.text), GetParam().expected);
}

// Two passes: snprintf with no buffer returns the length without the terminator, then the second
// call writes into a string one longer. The extra byte takes the terminating zero, which pop_back
// removes. For "%.10f" and 0.0 the length is 12, the string is first 13 and ends as 12 characters.
std::string printed(const char *format, double value) {
    int length = std::snprintf(nullptr, 0, format, value);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.pop_back();
    return text;
}

// A separate function, since "%Lf" must be given a long double; passing LDBL_MAX through the
// double parameter of printed would lose the value.
std::string printed_long(long double value) {
    int length = std::snprintf(nullptr, 0, "%.30Lf", value);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.30Lf", value);
    text.pop_back();
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    values, to_str,
    ::testing::Values(
        format_case{"char A", [] { return TYPE_CHAR_TO_STR('A'); }, "A"},
        format_case{"char 0", [] { return TYPE_CHAR_TO_STR(0); }, ""},
        format_case{"u_char 65", [] { return TYPE_U_CHAR_TO_STR(65); }, "A"},
        format_case{"u_char 0", [] { return TYPE_U_CHAR_TO_STR(0); }, ""},
        format_case{"int min", [] { return TYPE_INT_TO_STR(INT_MIN); }, "-2147483648"},
        format_case{"u_int max", [] { return TYPE_U_INT_TO_STR(UINT_MAX); }, "4294967295"},
        format_case{"l_int -5", [] { return TYPE_L_INT_TO_STR(-5); }, "-5"},
        format_case{"l_int min", [] { return TYPE_L_INT_TO_STR(LONG_MIN); },
                    "-9223372036854775808"},
        format_case{"u_l_int max", [] { return TYPE_U_L_INT_TO_STR(ULONG_MAX); },
                    "18446744073709551615"},
        format_case{"size_t max", [] { return TYPE_SIZE_T_TO_STR(SIZE_MAX); },
                    "18446744073709551615"},
        format_case{"float 0", [] { return TYPE_FLOAT_TO_STR(0.0f); }, "0.0000000000"},
        format_case{"float 1.00001f", [] { return TYPE_FLOAT_TO_STR(1.00001f); }, "1.0000100136"},
        format_case{"float 1.0000101f", [] { return TYPE_FLOAT_TO_STR(1.0000101f); },
                    "1.0000101328"},
        format_case{"float max", [] { return TYPE_FLOAT_TO_STR(FLT_MAX); },
                    printed("%.10f", static_cast<double>(FLT_MAX))},
        format_case{"double 1.00000001", [] { return TYPE_DOUBLE_TO_STR(1.00000001); },
                    "1.000000009999999939225290290779"},
        format_case{"double -0.5", [] { return TYPE_DOUBLE_TO_STR(-0.5); },
                    "-0.500000000000000000000000000000"},
        // The largest values in full: about 340 and 5,000 characters.
        format_case{"double max", [] { return TYPE_DOUBLE_TO_STR(DBL_MAX); },
                    printed("%.30f", DBL_MAX)},
        format_case{"double lowest", [] { return TYPE_DOUBLE_TO_STR(-DBL_MAX); },
                    printed("%.30f", -DBL_MAX)},
        format_case{"long double 1.5", [] { return TYPE_L_DOUBLE_TO_STR(1.5L); },
                    "1.500000000000000000000000000000"},
        format_case{"long double max", [] { return TYPE_L_DOUBLE_TO_STR(LDBL_MAX); },
                    printed_long(LDBL_MAX)}));

// DBL_MAX has 309 digits before the point, then come the point and 30 decimals: 340 characters.
// The long double bound is only a lower one, enough to show that a fixed buffer of a few hundred
// bytes did not cut the text.
TEST(to_str, largest_values_are_not_cut) {
    owned_text d{TYPE_DOUBLE_TO_STR(DBL_MAX)};
    owned_text ld{TYPE_L_DOUBLE_TO_STR(LDBL_MAX)};
    EXPECT_EQ(std::strlen(d.text), 309u + 1 + 30);
    EXPECT_GT(std::strlen(ld.text), 4900u);
}

// The results go into no owned_text: the pointer returned is the caller's own array, here on the
// stack, and freeing it would be an error. Null comes back as null.
TEST(to_str, string_is_the_argument_itself) {
    char text[] = "abc";
    EXPECT_EQ(TYPE_STRING_TO_STR(text), text);
    EXPECT_EQ(TYPE_STRING_TO_STR(nullptr), nullptr);
}

// The smallest buffer each owning tag hands out.
template <class T> constexpr std::size_t least_buffer() {
    // Size 1 is asked first because the char types are integral too and would otherwise fall under
    // 22. That figure holds the longest 64-bit text, the 20 characters of "-9223372036854775808",
    // and its terminator.
    if constexpr (sizeof(T) == 1)
        return 2;
    else if constexpr (std::is_integral_v<T>)
        return 22;
    else if constexpr (std::is_same_v<T, float>)
        return 128;
    else
        return 256;
}

template <class Tag> class owned_to_str : public ::testing::Test {};
TYPED_TEST_SUITE(owned_to_str, NumberTags, tags::tag_name);

TYPED_TEST(owned_to_str, each_call_gives_a_buffer_of_its_own) {
    using T = typename TypeParam::type;
    // Both buffers are alive at once, so different addresses prove that no static buffer is
    // shared. Freeing the first and reading the second again shows that neither depends on the
    // other.
    char *first = TypeParam::to_str(T(65));
    char *second = TypeParam::to_str(T(66));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    std::string kept = second;
    std::free(first);
    EXPECT_EQ(std::string(second), kept);
    // malloc_usable_size may report more than was asked for, never less, so only a lower bound can
    // be tested.
    EXPECT_GE(malloc_usable_size(second), least_buffer<T>());
    std::free(second);
}

} // namespace
