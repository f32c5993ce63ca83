// Tests of roman_from_int. Two tests of this file only run when asked to:
// EXAMPLE_FAIL=1 turns on one that fails, EXAMPLE_HANG=1 one that never ends
// (for Bazel's --test_timeout).
#include "roman.h"
#include "test_t.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

static std::string numeral_of(int value) {
    char out[ROMAN_MAX_SIZE];
    return roman_from_int(value, out, sizeof out) ? std::string(out) : std::string();
}

static bool asked_for(const char *variable) {
    const char *value = std::getenv(variable);
    return value != nullptr && std::string(value) == "1";
}

TEST(format_single_letters) {
    EXPECT_TRUE(numeral_of(1) == "I");
    EXPECT_TRUE(numeral_of(5) == "V");
    EXPECT_TRUE(numeral_of(10) == "X");
    EXPECT_TRUE(numeral_of(1000) == "M");
}

TEST(format_subtractive_pairs) {
    const struct {
        int value;
        const char *numeral;
    } cases[] = {{4, "IV"},   {9, "IX"},   {40, "XL"},       {90, "XC"},
                 {400, "CD"}, {900, "CM"}, {1994, "MCMXCIV"}};
    for (const auto &c : cases) {
        EXPECT_TRUE(numeral_of(c.value) == c.numeral);
    }
}

TEST(format_out_of_range) {
    char out[ROMAN_MAX_SIZE] = "unchanged";
    EXPECT_EQ(TYPE_SIZE_T, roman_from_int(0, out, sizeof out), 0);
    EXPECT_EQ(TYPE_SIZE_T, roman_from_int(4000, out, sizeof out), 0);
    EXPECT_EQ(TYPE_SIZE_T, roman_from_int(-7, out, sizeof out), 0);
    EXPECT_TRUE(std::string(out) == "unchanged");
}

TEST(format_fits_the_buffer) {
    char out[ROMAN_MAX_SIZE];
    EXPECT_EQ(TYPE_SIZE_T, roman_from_int(3888, out, sizeof out), 15);
    EXPECT_EQ(TYPE_SIZE_T, roman_from_int(3888, out, 15), 0);
    EXPECT_EQ(TYPE_SIZE_T, roman_from_int(4, out, 3), 2);
}

// Shows a failure in the report, in Bazel's verdict and in test.xml.
TEST(format_deliberate_failure) {
    if (!asked_for("EXAMPLE_FAIL"))
        SKIP(" deliberate failure: run with EXAMPLE_FAIL=1 to see it\n");
    EXPECT_EQ(TYPE_SIZE_T, numeral_of(8).size(), 3);
}

// Shows what a time limit leaves behind: this test waits for ever.
TEST(format_deliberate_hang) {
    if (!asked_for("EXAMPLE_HANG"))
        SKIP(" deliberate hang: run with EXAMPLE_HANG=1 to see it\n");
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
