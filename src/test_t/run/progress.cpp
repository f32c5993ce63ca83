// The progress bar of an ordered parallel run.
#include "test_t.h"

#include "parallel_state.hpp"
#include "progress_frame.hpp"
#include "report_line.hpp"

#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <string>

using namespace test_t_internal;

namespace {

// A wider bar would not fit any screen, and one frame of it could take more
// memory than the machine has.
constexpr size_t widest_bar = 1 << 16;

// The pause between two looks at the hand-out, cut short when the last test
// is handed out: the bar then ends while the last tests still run, and the
// run's end does not wait for the rest of a pause. The framework's own
// sleep() is a busy wait of whole seconds, so it is not used here. Plain
// pthread objects: nothing to destroy at exit, where a child that a test
// forked would wait forever on a condition that the bar waited on when it
// was copied.
pthread_mutex_t pause_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t pause_end = PTHREAD_COND_INITIALIZER;
bool hand_out_over = false;

void pause_briefly() {
    struct timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_nsec += 1000000;
    if (until.tv_nsec >= 1000000000) {
        until.tv_nsec -= 1000000000;
        ++until.tv_sec;
    }
    pthread_mutex_lock(&pause_lock);
    while (!hand_out_over &&
           pthread_cond_clockwait(&pause_end, &pause_lock, CLOCK_MONOTONIC, &until) == 0) {
    }
    pthread_mutex_unlock(&pause_lock);
}

} // namespace

void test_t_internal::hand_out_starts() {
    pthread_mutex_lock(&pause_lock);
    hand_out_over = false;
    pthread_mutex_unlock(&pause_lock);
}

void test_t_internal::hand_out_ended() {
    pthread_mutex_lock(&pause_lock);
    hand_out_over = true;
    pthread_mutex_unlock(&pause_lock);
    pthread_cond_broadcast(&pause_end);
}

std::atomic<bool> test_t_internal::bar_line_open{false};

void *run_progress_tests(void *) {
    progress_test_();
    return nullptr;
}

void progress_test_(void) {
    if (width > widest_bar) {
        std::fprintf(stderr,
                     "test_t: a progress bar of %zu cells is too wide (at most %zu); no bar is "
                     "drawn\n",
                     width, widest_bar);
        return;
    }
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
        std::string now_shown = progress_frame(shown, planned_count, width);
        if (now_shown != last) {
            // The flag changes under the stream's lock, which a merge after an
            // abnormal end holds: it then sees exactly what is out.
            flockfile(stdout);
            std::fwrite(now_shown.data(), 1, now_shown.size(), stdout);
            std::fflush(stdout);
            bar_line_open = true;
            funlockfile(stdout);
            last = std::move(now_shown);
        }
        if (!remaining)
            break;
        pause_briefly();
    }
    flockfile(stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    bar_line_open = false;
    funlockfile(stdout);
}
