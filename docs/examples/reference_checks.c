/* The reference's examples of fixtures, messages, context, pointer and ULP
 * checks and two-part names, in C. Some fail on purpose, to show their
 * failure blocks. */
#include "test_t.h"

#include <stdlib.h>

typedef struct {
    int *numbers;
    size_t count;
} table;

void table_set_up(table *t) {
    t->count = 3;
    t->numbers = calloc(t->count, sizeof *t->numbers);
    ASSERT_NOT_NULL(t->numbers);
}

void table_tear_down(table *t) {
    free(t->numbers);
}

TEST_F(table, starts_zeroed) {
    for (size_t i = 0; i < fixture->count; ++i)
        EXPECT_EQ_MSG(TYPE_INT, fixture->numbers[i], 0, "entry %zu", i);
}

TEST(table, each_row_in_context) {
    for (int row = 0; row < 3; ++row) {
        TEST_INFO("row %d", row);
        EXPECT_LT(TYPE_INT, row * row, 4);
    }
}

TEST(pointers, and_nulls) {
    int value = 1;
    int *p = &value;
    EXPECT_NOT_NULL(p);
    EXPECT_PTR_EQ(p, &value);
    EXPECT_NULL((int *)0x10);
}

TEST(floating, within_4_ulps) {
    EXPECT_DOUBLE_EQ(0.1 + 0.2, 0.3);
    EXPECT_FLOAT_EQ(1.0f, 1.001f);
    EXPECT_NEAR(TYPE_DOUBLE, 3.14159, 3.14, 0.01);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
