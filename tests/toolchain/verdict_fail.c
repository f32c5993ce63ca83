/* A test program whose report lists one failed test. */
#include "test_t.h"

TEST(sums) {
    EXPECT_EQ(TYPE_INT, 2 + 2, 4);
}

TEST(wrong_sum) {
    EXPECT_EQ(TYPE_INT, 2 + 2, 5);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
