// The progress bar of an ordered parallel run, the busy-waiting sleep and
// cursor positioning.
#include "test_t.h"

#include "parallel_state.hpp"
#include "report_line.hpp"

#include <string>

using namespace test_t_internal;

namespace {

// One frame of the bar for the next test to hand out, at position `shown`.
std::string frame(size_t shown, size_t tests) {
    std::string text = "\r[";
    if (tests == 0) {
        // Nothing to hand out: the run is complete from the start.
        text.append(width, '#');
        return text + "|100%, test N\302\260 0/0]";
    }
    size_t filled = (shown + 1) * width / tests;
    for (size_t cell = 0; cell < width; ++cell)
        text += cell <= filled ? '#' : ' ';
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "|%ld%%, test N\302\260 %ld/%ld]",
                  static_cast<long>((shown + 1) * 100 / tests), static_cast<long>(shown),
                  static_cast<long>(tests - 1));
    return text + numbers;
}

void pause_briefly() {
    // The framework's own sleep() is a busy wait of whole seconds.
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
}

} // namespace

void *run_progress_tests(void *) {
    progress_test_();
    return nullptr;
}

void progress_test_(void) {
    size_t shown = 0;
    std::string last;
    for (;;) {
        pthread_mutex_lock(&mut_current_test);
        bool remaining = current_fn != nullptr;
        if (remaining)
            shown = next_position;
        pthread_mutex_unlock(&mut_current_test);
        // Only a change is drawn: a terminal shows the same, a file or a pipe
        // does not fill up with identical frames.
        std::string now_shown = frame(shown, count_tests);
        if (now_shown != last) {
            std::fwrite(now_shown.data(), 1, now_shown.size(), stdout);
            std::fflush(stdout);
            last = std::move(now_shown);
        }
        if (!remaining)
            break;
        pause_briefly();
    }
    std::fputs("\n", stdout);
}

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
