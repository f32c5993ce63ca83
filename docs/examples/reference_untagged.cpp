// The reference's example of the checks without a tag.
#include "test_t.h"

#include <string>
#include <vector>

TEST(without_tags) {
    std::vector<int> numbers{1, 2, 3};
    EXPECT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_LT(-1, 2.5);
    EXPECT_STREQ("abc", std::string("abc").c_str());
    EXPECT_NEAR(3.14159, 3.14, 0.01);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
