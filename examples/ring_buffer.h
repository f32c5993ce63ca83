/* A queue of at most RING_CAPACITY ints in a fixed array: the code that
 * ring_buffer_test.c tests. */
#ifndef RING_BUFFER_H
#define RING_BUFFER_H

#include <stdbool.h>
#include <stddef.h>

#define RING_CAPACITY 4

typedef struct {
    int items[RING_CAPACITY];
    size_t head;
    size_t count;
} ring_buffer;

void ring_init(ring_buffer *ring);
/* False, and nothing stored, when the ring is full. */
bool ring_push(ring_buffer *ring, int value);
/* False, and *value untouched, when the ring is empty. */
bool ring_pop(ring_buffer *ring, int *value);
size_t ring_size(const ring_buffer *ring);

#endif
