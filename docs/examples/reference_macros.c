/* The reference's examples of the macros for writing tests. Some of them fail
 * on purpose, to show their failure blocks. */
#include "test_t.h"
#include <stdio.h>
#include <string.h>

TEST(conditions) {
    int items = 3;
    EXPECT_TRUE(items > 0);
    EXPECT_FALSE(items == 0);
    ASSERT_TRUE(items < 10); /* on failure the test ends here */
    ASSERT_FALSE(items == 7);
}

TEST(comparisons) {
    EXPECT_EQ(TYPE_INT, 6 * 7, 42);
    EXPECT_NE(TYPE_CHAR, 'a', 'b');
    EXPECT_LT(TYPE_U_INT, 1u, 2u);
    EXPECT_GT(TYPE_DOUBLE, 2.5, 2.0);
    EXPECT_LE(TYPE_SIZE_T, strlen("abc"), 3);
    EXPECT_GE(TYPE_L_INT, 10L, -10L);
    ASSERT_EQ(TYPE_STRING, "left", "left");
    ASSERT_NE(TYPE_U_CHAR, 200, 201);
    ASSERT_LT(TYPE_FLOAT, 1.5f, 2.5f);
    ASSERT_GT(TYPE_U_L_INT, 3ul, 2ul);
    ASSERT_LE(TYPE_L_DOUBLE, 1.0L, 1.0L);
    ASSERT_GE(TYPE_INT, 0, -1);
}

TEST(tolerances) {
    EXPECT_EQ(TYPE_DOUBLE, 0.1 + 0.2, 0.3); /* within 1e-11 */
    EXPECT_NE(TYPE_FLOAT, 1.0f, 1.001f);    /* farther apart than 1e-8 */
}

TEST(skipped) {
    if (sizeof(void *) < 16)
        SKIP(": needs 128-bit pointers\n");
    EXPECT_TRUE(0); /* not reached */
}

TEST(own_output) {
    fprintf(TEST_STREAM, "what the test prints goes with its report\n");
}

TEST() {
    EXPECT_EQ(TYPE_INT, 1, 1); /* a test without a name is TEST(): test N° 5| */
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
