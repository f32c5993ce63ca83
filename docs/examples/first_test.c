/* The tutorial's first test program. */
#include "test_t.h"

TEST(addition) {
    int sum = 2 + 2;
    EXPECT_EQ(TYPE_INT, sum, 4);
    EXPECT_TRUE(sum % 2 == 0);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
