#include "test_t.h"

TEST(first) {
    fprintf(TEST_STREAM, "hello\n");
    EXPECT_TRUE(1);
    EXPECT_EQ(TYPE_L_INT, 4, 5);
    SKIP("skip\n");
}

TEST() {
    ASSERT_EQ(TYPE_FLOAT, 1.00001f, 1.0000101f);
}
TEST(pass) {
    EXPECT_LT(TYPE_INT, 1, 2);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
