/* The tutorial's parallel run: four independent tests. */
#include "test_t.h"

static long sum_up_to(long n) {
    long sum = 0;
    for (long i = 1; i <= n; ++i)
        sum += i;
    return sum;
}

TEST(small) {
    EXPECT_EQ(TYPE_L_INT, sum_up_to(10), 55);
}

TEST(medium) {
    EXPECT_EQ(TYPE_L_INT, sum_up_to(1000), 500500);
}

TEST(large) {
    /* 100000 * 100001 / 2 does not fit in 32 bits, so this test needs a 64-bit long. */
    EXPECT_EQ(TYPE_L_INT, sum_up_to(100000), 5000050000);
}

TEST(wrong) {
    /* 1 + 2 + 3 is 6, so this one fails. */
    EXPECT_EQ(TYPE_L_INT, sum_up_to(3), 7);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
