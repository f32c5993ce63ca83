// Uses both installed headers from C++.
#include "test_t.h"
#include "tools_t.h"

// Runs one test that passes, as comparing 1 with 2 gives -1, and one that fails.
TEST(tools_from_cpp) {
    int a = 1;
    int b = 2;
    EXPECT_LT(TYPE_INT, COMPARE_N_TYPE_INT(&a, &b), 0);
}

TEST(failure_from_cpp) {
    EXPECT_EQ(TYPE_L_INT, 4, 5);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
