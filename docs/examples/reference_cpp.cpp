// The reference's examples of what a C++ test file may do beside the C forms.
#include "test_t.h"

#include <stdexcept>
#include <string>

TEST(near) {
    EXPECT_NEAR(TYPE_DOUBLE, 3.14159, 3.14, 0.01);
    ASSERT_NEAR(TYPE_FLOAT, 1.0f, 1.5f, 0.25f); /* fails: 0.5 apart */
}

TEST(strings) {
    std::string name = "test_t";
    EXPECT_EQ(TYPE_STRING, name, "test_t");
    EXPECT_NE(TYPE_STRING, name + "!", std::string("test_t"));
}

static int parse(const std::string &text) {
    if (text.empty())
        throw std::invalid_argument("empty text");
    return std::stoi(text);
}

TEST(exception) {
    EXPECT_EQ(TYPE_INT, parse("12"), 12);
    parse(""); /* the exception ends the test as one failed expectation */
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
