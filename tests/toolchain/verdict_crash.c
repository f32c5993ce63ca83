/* A test program that dies in the middle of its report, before any failure. */
#include "test_t.h"

#include <stdlib.h>

TEST(dies) {
    EXPECT_TRUE(1);
    fflush(TEST_STREAM);
    abort();
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
