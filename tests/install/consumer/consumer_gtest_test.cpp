// A GoogleTest-style file on the installed GoogleTest-compatible header.
#include "test_t_gtest.h"

#include <string>

class Greeting : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { greeting_ = "hello, " + GetParam(); }
    std::string greeting_;
};

TEST_P(Greeting, StartsWithHello) {
    EXPECT_TRUE(greeting_.rfind("hello", 0) == 0);
}

TEST_P(Greeting, IsShort) {
    // "hello, ann" has 10 characters and passes, while "hello, bartholomew" has 18 and fails; the
    // streamed greeting then shows which text was too long. SetUp builds it from the parameter
    // before each body.
    EXPECT_TRUE(greeting_.size() < 12) << greeting_;
}

INSTANTIATE_TEST_SUITE_P(Names, Greeting, ::testing::Values("ann", "bartholomew"));

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
