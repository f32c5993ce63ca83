// The framework's own sleep, a busy wait, and cursor positioning.
#include "test_t.h"

#include <cstdio>
#include <ctime>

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
