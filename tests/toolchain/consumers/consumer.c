/* A C test program of a project that uses test_t. */
#include "test_t.h"

TEST(c_consumer) {
    EXPECT_EQ(TYPE_INT, 6 * 7, 42);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
