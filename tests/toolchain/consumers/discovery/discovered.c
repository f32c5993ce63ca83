/* A program whose tests ctest finds one by one: each verdict once, a name
 * held twice, and a test that takes long when DISCOVERY_SLOW is set. */
#include "test_t.h"

#include <stdlib.h>

TEST(adds) {
    EXPECT_EQ(TYPE_INT, 1 + 1, 2);
}

TEST(breaks) {
    EXPECT_EQ(TYPE_INT, 1 + 1, 3);
}

TEST(not_here) {
    SKIP(" on purpose\n");
}

TEST(fails_then_skips) {
    EXPECT_TRUE(0);
    SKIP(" after a failure\n");
}

TEST(twin) {
    EXPECT_TRUE(1);
}

TEST(twin) {
    EXPECT_TRUE(1);
}

TEST(waits) {
    if (getenv("DISCOVERY_SLOW") != NULL)
        sleep(20);
    EXPECT_TRUE(1);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
