// Tests of roman_to_int, in the same program as roman_format_test.cpp. Test
// numbers start from 0 in each file, so the names of the two files differ.
#include "roman.h"
#include "test_t.h"

TEST(parse_canonical_numerals) {
    EXPECT_EQ(TYPE_INT, roman_to_int("XIV"), 14);
    EXPECT_EQ(TYPE_INT, roman_to_int("MCMXCIV"), 1994);
    EXPECT_EQ(TYPE_INT, roman_to_int("MMMCMXCIX"), 3999);
}

TEST(parse_rejects_other_texts) {
    const char *texts[] = {"", "IIII", "VX", "IM", "MMMM", "xiv", "XIV "};
    for (const char *text : texts) {
        EXPECT_EQ(TYPE_INT, roman_to_int(text), 0);
    }
}

TEST(parse_undoes_format) {
    int mismatches = 0;
    for (int value = 1; value <= 3999; ++value) {
        char out[ROMAN_MAX_SIZE];
        roman_from_int(value, out, sizeof out);
        mismatches += roman_to_int(out) != value;
    }
    EXPECT_EQ(TYPE_INT, mismatches, 0);
}
