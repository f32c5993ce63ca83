/* Exits with 0 when it was compiled with the parent's flag and its asserts
 * kept; test_t's settings would have added -DNDEBUG. */
#include <stdio.h>

int main(void) {
#ifdef NDEBUG
    puts("compiled with NDEBUG");
    return 1;
#elif !defined(PARENT_FLAG)
    puts("compiled without the parent's flags");
    return 1;
#else
    return 0;
#endif
}
