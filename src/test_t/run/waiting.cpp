// The framework's own sleep, a busy wait, and cursor positioning.
#include "test_t.h"

#include "run_state.hpp"

#include <cstdio>
#include <ctime>

// Referenced from the registry, which every test program links, so that this
// object and its sleep come along even where a sanitizer's runtime, linked
// first, defines a sleep of its own.
const char test_t_internal::own_sleep_linked = 0;

unsigned int sleep(unsigned int seconds) {
    time_t start = time(nullptr);
    // A busy wait by design: the waiting test keeps its processor, as the
    // tests that use it expect.
    while (difftime(time(nullptr), start) < static_cast<double>(seconds)) {
    }
    return 0;
}

void gotoxy(int x, int y) {
    std::printf("%c[%d;%df", 27, y, x);
}
