/* Uses both installed headers from C. */
#include "test_t.h"
#include "tools_t.h"

TEST(tools_from_c) {
    char text[] = "abc";
    EXPECT_EQ(TYPE_STRING, TYPE_STRING_TO_STR(text), text);
}

TEST(failure_from_c) {
    ASSERT_TRUE(0);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
