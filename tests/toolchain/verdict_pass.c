/* A test program whose report lists no failed test. */
#include "test_t.h"

TEST(sums) {
    EXPECT_EQ(TYPE_INT, 2 + 2, 4);
}

TEST(order) {
    EXPECT_LT(TYPE_L_INT, 1L, 2L);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
