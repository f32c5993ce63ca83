/*
 * Keeps the verdict of the process in two atomic flags: one is up while a run is under way, the
 * other goes up at the first bad event and is not lowered here, so a later good run cannot hide an
 * earlier failure. Run starts and ends are also passed on to verdict_file, and failed tests to
 * run_control.
 */
#include "run_status.hpp"
#include "run_control.hpp"

#include "test_t_core.h"
#include "verdict_file.hpp"

#include <atomic>

namespace {

// Events come from worker threads as well as from the main thread.
std::atomic<bool> under_way{false};
std::atomic<bool> failed{false};

} // namespace

namespace test_t_internal::run_status {

void run_started() {
    under_way.store(true, std::memory_order_relaxed);
    verdict_file::run_started();
}

void run_finished() {
    // Lowered before the status is taken: test_t_status() counts a run under way as bad, so the
    // verdict file would get status 1 for a good run.
    under_way.store(false, std::memory_order_relaxed);
    verdict_file::run_finished(test_t_status());
}

bool run_under_way() {
    return under_way.load(std::memory_order_relaxed);
}

void test_failed() {
    failed.store(true, std::memory_order_relaxed);
    run_control::test_failed();
}

void expectation_failed_outside() {
    failed.store(true, std::memory_order_relaxed);
}

void command_line_rejected() {
    failed.store(true, std::memory_order_relaxed);
}

void report_lost() {
    failed.store(true, std::memory_order_relaxed);
}

void nothing_selected() {
    failed.store(true, std::memory_order_relaxed);
}

} // namespace test_t_internal::run_status

int test_t_status(void) {
    bool bad = under_way.load(std::memory_order_relaxed) ||
               failed.load(std::memory_order_relaxed) || some_thing_wrong;
    return bad ? 1 : 0;
}
