/* The ring buffer again, with a fixture: each test starts from a ring that
 * set-up filled with 1, 2, 3; tear-down checks that nothing overran it. */
#include "ring_buffer.h"
#include "test_t.h"

typedef struct {
    ring_buffer ring;
} filled_ring;

void filled_ring_set_up(filled_ring *f) {
    ring_init(&f->ring);
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(ring_push(&f->ring, i));
}

void filled_ring_tear_down(filled_ring *f) {
    EXPECT_LE(TYPE_SIZE_T, ring_size(&f->ring), RING_CAPACITY);
}

TEST_F(filled_ring, pops_in_order) {
    for (int expected = 1; expected <= 3; ++expected) {
        TEST_INFO("pop number %d", expected);
        int value = 0;
        ASSERT_TRUE(ring_pop(&fixture->ring, &value));
        EXPECT_EQ_MSG(TYPE_INT, value, expected, "the ring held 1, 2, 3");
    }
}

TEST_F(filled_ring, takes_one_more) {
    EXPECT_TRUE(ring_push(&fixture->ring, 4));
    EXPECT_FALSE(ring_push(&fixture->ring, 5));
    EXPECT_EQ(TYPE_SIZE_T, ring_size(&fixture->ring), RING_CAPACITY);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
