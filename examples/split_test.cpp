// Tests of split_words. The program's other tests are in join_test.cpp; its
// main is at the end of this file.
#include "test_t.h"
#include "words.hpp"

TEST(split_on_blanks) {
    std::vector<std::string> words = split_words("one two three");
    ASSERT_EQ(TYPE_SIZE_T, words.size(), 3);
    EXPECT_TRUE(words[0] == "one");
    EXPECT_TRUE(words[2] == "three");
}

TEST(split_skips_runs_of_blanks) {
    std::vector<std::string> words = split_words("  a \t  b\n");
    ASSERT_EQ(TYPE_SIZE_T, words.size(), 2);
    EXPECT_EQ(TYPE_CHAR, words[0][0], 'a');
    EXPECT_EQ(TYPE_CHAR, words[1][0], 'b');
}

TEST(split_blank_line) {
    EXPECT_TRUE(split_words("").empty());
    EXPECT_TRUE(split_words("   ").empty());
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
