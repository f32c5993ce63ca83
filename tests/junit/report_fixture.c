/* The program whose reports the end-to-end tests convert: tests that pass,
 * fail, skip, stop at an assertion and write lines of their own. */
#include "test_t.h"

#include <time.h>

TEST(passes) {
    fprintf(TEST_STREAM, "checking sums\n");
    EXPECT_EQ(TYPE_INT, 2 + 2, 4);
    EXPECT_TRUE(1 < 2);
}

TEST(fails_twice) {
    EXPECT_EQ(TYPE_INT, 2 + 2, 5);
    fprintf(TEST_STREAM, "between the failures\n");
    EXPECT_FALSE(3 > 2);
    EXPECT_LT(TYPE_L_INT, 1L, 2L);
}

TEST(skipped) {
    SKIP(" not on this machine\n");
}

/* Long enough for its converted time to tell the units apart. */
TEST(takes_thirty_milliseconds) {
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 30000000L);
    EXPECT_TRUE(1);
}

TEST(stops_at_assert) {
    ASSERT_EQ(TYPE_STRING, "left", "right");
    fprintf(TEST_STREAM, "never written\n");
}

TEST(without_expectations) {}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
