/* Tests of the ring buffer, in C, with a main of its own that turns on a
 * deliberately failing test when the program is given --fail. */
#include "ring_buffer.h"
#include "test_t.h"
#include <stdio.h>
#include <string.h>

static bool show_failure = false;

TEST(ring_starts_empty) {
    ring_buffer ring;
    ring_init(&ring);
    int value = 7;
    EXPECT_EQ(TYPE_SIZE_T, ring_size(&ring), 0);
    EXPECT_FALSE(ring_pop(&ring, &value));
    EXPECT_EQ(TYPE_INT, value, 7);
}

TEST(ring_keeps_order) {
    ring_buffer ring;
    ring_init(&ring);
    ASSERT_TRUE(ring_push(&ring, 1));
    ASSERT_TRUE(ring_push(&ring, 2));
    int value = 0;
    ASSERT_TRUE(ring_pop(&ring, &value));
    EXPECT_EQ(TYPE_INT, value, 1);
    ASSERT_TRUE(ring_pop(&ring, &value));
    EXPECT_EQ(TYPE_INT, value, 2);
}

TEST(ring_refuses_when_full) {
    ring_buffer ring;
    ring_init(&ring);
    for (int i = 0; i < RING_CAPACITY; ++i)
        ASSERT_TRUE(ring_push(&ring, i));
    EXPECT_FALSE(ring_push(&ring, 99));
    EXPECT_EQ(TYPE_SIZE_T, ring_size(&ring), RING_CAPACITY);
}

TEST(ring_wraps_around) {
    ring_buffer ring;
    ring_init(&ring);
    bool in_order = true;
    for (int i = 0; i < 3 * RING_CAPACITY; ++i) {
        int value = -1;
        in_order = in_order && ring_push(&ring, i) && ring_pop(&ring, &value) && value == i;
    }
    EXPECT_TRUE(in_order);
    EXPECT_EQ(TYPE_SIZE_T, ring_size(&ring), 0);
    fprintf(TEST_STREAM, "head after %d rounds: %zu\n", 3 * RING_CAPACITY, ring.head);
}

/* Shows what a failure looks like, in the report and to ctest. */
TEST(ring_deliberate_failure) {
    if (!show_failure)
        SKIP(" deliberate failure: run with --fail to see it\n");
    ring_buffer ring;
    ring_init(&ring);
    ring_push(&ring, 1);
    EXPECT_EQ(TYPE_SIZE_T, ring_size(&ring), 2);
}

/* --fail is this program's own flag. The framework's parser picks options
 * out of the whole command line by their letter, so the flag is taken out of
 * argv before the command line is handed over. */
int main(int argc, char **argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--fail") == 0)
            show_failure = true;
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = NULL;
    run_all_tests_args(kept, argv);
    return test_t_status();
}
