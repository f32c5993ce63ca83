/* A program whose tests ctest finds one by one: each verdict once, a name
 * held twice, and a test that takes long when DISCOVERY_SLOW is set. Its
 * main prints a banner and a blank line before the run, and its failing
 * test prints the words of a skip: neither is a verdict. */
#include "test_t.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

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
    fprintf(TEST_STREAM, "test_t: the test skipped\n");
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
    if (getenv("DISCOVERY_SLOW") != NULL) {
        fprintf(TEST_STREAM, "waits: before the long sleep\n");
        sleep(20);
    }
    EXPECT_TRUE(1);
}

int main(int argc, char **argv) {
    printf("discovered 1.0, a banner\n\n");
    run_all_tests_args(argc, argv);
    return test_t_status();
}
