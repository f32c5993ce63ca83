// Tests of join_words, in the same program as split_test.cpp. Test numbers
// start from 0 in each file, so the names of the two files differ.
#include "test_t.h"
#include "words.hpp"

TEST(join_with_separator) {
    std::string line = join_words({"a", "b", "c"}, ',');
    EXPECT_EQ(TYPE_SIZE_T, line.size(), 5);
    EXPECT_TRUE(line == "a,b,c");
}

TEST(join_single_word) {
    EXPECT_TRUE(join_words({"alone"}, ',') == "alone");
    EXPECT_TRUE(join_words({}, ',').empty());
}

TEST(join_undoes_split) {
    const std::string line = "the quick brown fox";
    EXPECT_TRUE(join_words(split_words(line), ' ') == line);
}
