/* The test file of the README. */
#include "test_t.h"

TEST(addition) {
    int sum = 2 + 2;
    EXPECT_EQ(TYPE_INT, sum, 4);
    ASSERT_LT(TYPE_INT, sum, 5); /* an ASSERT_ failure ends the test */
    fprintf(TEST_STREAM, "sum is %d\n", sum);
}

TEST(texts) {
    char *name = "test_t";
    EXPECT_EQ(TYPE_STRING, name, "test_t");
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
