/*
 * A first-in, first-out queue that keeps the oldest item's index and a count, so full and empty
 * stay distinct. ring_init must run before the other functions.
 */
#include "ring_buffer.h"

void ring_init(ring_buffer *ring) {
    ring->head = 0;
    ring->count = 0;
}

bool ring_push(ring_buffer *ring, int value) {
    if (ring->count == RING_CAPACITY)
        return false;
    /* With head 3 and count 2, the new item goes to slot 5 % 4 = 1. */
    ring->items[(ring->head + ring->count) % RING_CAPACITY] = value;
    ++ring->count;
    return true;
}

bool ring_pop(ring_buffer *ring, int *value) {
    if (ring->count == 0)
        return false;
    *value = ring->items[ring->head];
    ring->head = (ring->head + 1) % RING_CAPACITY;
    --ring->count;
    return true;
}

size_t ring_size(const ring_buffer *ring) {
    return ring->count;
}
