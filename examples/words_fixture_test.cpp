// A C++ fixture: each test gets a fresh sentence, split by SetUp; the
// messages after << say which word a failed check was about.
#include "test_t.h"
#include "words.hpp"

class sentence {
  protected:
    void SetUp() { words = split_words(text); }

  public:
    std::string text = "the quick brown fox";
    std::vector<std::string> words;
};

TEST_F(sentence, has_four_words) {
    ASSERT_EQ(TYPE_SIZE_T, fixture->words.size(), 4);
    for (const std::string &word : fixture->words)
        EXPECT_LT(TYPE_SIZE_T, word.size(), 6) << "the word " << word;
}

TEST_F(sentence, joins_back) {
    EXPECT_EQ(TYPE_STRING, join_words(fixture->words, ' '), fixture->text);
}
