#include "finishing_writes.hpp"

#include "abnormal_end.hpp"
#include "guard.hpp"
#include "termination_signals.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace test_t_internal::guard {

namespace {

// How long a termination signal waits for a write: a merge or a JUnit file
// takes milliseconds to a second or so; one that takes longer is stuck (on a
// pipe that nobody reads) or too large to wait for, and the run ends without
// it, before the usual grace of a CI or a build tool (10 to 30 seconds)
// ends in a SIGKILL.
constexpr std::int64_t wait_deadline_ns = 5000000000;

std::atomic<bool> under_way{false};
std::atomic<bool> complete{false};
// Written before under_way is set, read only while it is.
char what[PATH_MAX + 64];

// Between the watch, which lets a signal wait, and the release, which ends
// the run for it.
std::mutex waiting_lock;
bool a_signal_waits = false;

} // namespace

void hold_termination(const char *description, const char *name) {
    std::size_t length = 0;
    for (const char *part : {description, name}) {
        std::size_t n = std::min(std::strlen(part), sizeof what - 1 - length);
        std::memcpy(what + length, part, n);
        length += n;
    }
    what[length] = '\0';
    complete.store(false);
    // Both sequentially consistent, as the abnormal end's claim and its look
    // at this flag: either the end sees this write under way (and says it
    // is incomplete), or this thread sees the end and never starts a write
    // that the end would cut.
    under_way.store(true);
    if (ending_abnormally()) {
        for (;;)
            pause();
    }
}

void finished_write() {
    complete.store(true);
}

void release_termination() {
    {
        std::lock_guard<std::mutex> hold(waiting_lock);
        complete.store(true);
        if (!a_signal_waits) {
            under_way.store(false);
            return;
        }
    }
    // The flag stays up: the signal's line names the write.
    end_after_waiting();
}

bool termination_waits(std::int64_t arrived_ns) {
    std::lock_guard<std::mutex> hold(waiting_lock);
    if (!under_way.load() || monotonic_ns() - arrived_ns >= wait_deadline_ns)
        return false;
    a_signal_waits = true;
    return true;
}

bool write_under_way() {
    return under_way.load();
}

bool write_complete() {
    return complete.load();
}

message &name_of_write(message &line) {
    return line.text(what);
}

} // namespace test_t_internal::guard
