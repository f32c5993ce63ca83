// A GoogleTest file that moved to test_t by its include: a test that
// passes, one that fails, one that skips, a disabled one, one of a fixture,
// and a one-part test_t test beside them.
#include "test_t_gtest.h"

#include <string>

TEST(Words, Joins) {
    EXPECT_EQ(std::string("a") + "b", "ab");
}

TEST(Words, Breaks) {
    EXPECT_EQ(1 + 1, 3);
}

TEST(Words, Skips) {
    GTEST_SKIP() << "on purpose";
    EXPECT_TRUE(false);
}

TEST(Words, DISABLED_Later) {
    EXPECT_TRUE(false);
}

class Counter : public testing::Test {
  protected:
    void SetUp() override { count = 2; }
    int count = 0;
};

TEST_F(Counter, StartsAtTwo) {
    EXPECT_EQ(count, 2);
}

TEST(alone) {
    EXPECT_TRUE(1);
}
