#include "run_events.hpp"

#include "counting.hpp"
#include "report_line.hpp"
#include "run_plan.hpp"
#include "spill_store.hpp"
#include "test_ids.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace test_t_internal::events {

namespace {

std::array<listener *, 8> listeners{};
std::size_t listening = 0;
bool output_wanted = false;

template <class Event> void tell(Event event) {
    for (std::size_t i = 0; i < listening; ++i)
        event(*listeners[i]);
}

// The test that the calling thread runs, as the reporters see it.
struct current_test {
    test_info info{};
    std::string id;
    bool running = false;
    bool skipped = false;
    // Which test this is for the threads that its body starts (counting.hpp),
    // and, under running_mutex, whether they may still tell its failures.
    test_owner owner;
    bool ending = false;
    // Set by test_ends_as.
    bool ended_abnormally = false;
    verdict abnormal_end = verdict::failed;
};

class captured_output : public test_output {
  public:
    std::size_t size() const override { return store.size(); }
    void read(void (*chunk)(void *, const char *, std::size_t), void *context) const override {
        store.read(0, store.size(), chunk, context);
    }
    spill_store store;
};

thread_local current_test current;

// The calling thread's capture, made when first needed. It is reached
// through a plain pointer that the thread's end clears before the capture
// goes: whatever writes on the way out of a thread (a stream closed by its
// own thread-local destructor) then finds none rather than a destroyed one.
__thread captured_output *captured = nullptr;

struct captured_owner {
    ~captured_owner() {
        test_output_sink = nullptr;
        delete captured;
        captured = nullptr;
    }
};
thread_local captured_owner owner_of_captured;

captured_output &capture_of_thread() {
    if (captured == nullptr) {
        (void)&owner_of_captured;
        captured = new captured_output;
    }
    return *captured;
}

// The tests running now, for an abort; under running_mutex.
std::mutex running_mutex;
std::vector<const current_test *> running;

std::int64_t run_started_ns = 0;

void append_captured(const char *data, std::size_t size) {
    if (captured != nullptr)
        captured->store.append(data, size);
}

} // namespace

// Under running_mutex: a thread that a test left running may look for its
// test while the listeners change after a run.
void listen(listener &l) {
    std::lock_guard<std::mutex> hold(running_mutex);
    if (listening < listeners.size())
        listeners[listening++] = &l;
    output_wanted = output_wanted || l.wants_test_output();
}

void stop_listening(listener &l) {
    std::lock_guard<std::mutex> hold(running_mutex);
    auto end = listeners.begin() + static_cast<std::ptrdiff_t>(listening);
    auto kept = std::remove(listeners.begin(), end, &l);
    listening = static_cast<std::size_t>(kept - listeners.begin());
    output_wanted = std::any_of(listeners.begin(), kept,
                                [](const listener *each) { return each->wants_test_output(); });
}

bool anyone_listens() {
    return listening != 0;
}

std::int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const char *verdict_name(verdict v) {
    switch (v) {
    case verdict::passed:
        return "passed";
    case verdict::failed:
        return "failed";
    case verdict::skipped:
        return "skipped";
    case verdict::timed_out:
        return "timed out";
    case verdict::crashed:
        return "crashed";
    case verdict::interrupted:
        return "interrupted";
    case verdict::exited:
        return "exited";
    }
    return "error";
}

void run_started(std::size_t planned, std::size_t workers) {
    if (listening == 0)
        return;
    run_started_ns = monotonic_ns();
    run_start run{planned, workers, run_started_ns};
    tell([&](listener &l) { l.run_started(run); });
}

void worker_started(std::size_t worker) {
    if (listening == 0)
        return;
    std::int64_t at = monotonic_ns();
    tell([&](listener &l) { l.worker_started(worker, at); });
}

void worker_ended(std::size_t worker) {
    if (listening == 0)
        return;
    std::int64_t at = monotonic_ns();
    tell([&](listener &l) { l.worker_ended(worker, at); });
}

void test_started(const char *description, std::size_t worker) {
    if (listening == 0)
        return;
    const planned_test *planned = planned_test_running;
    if (planned != nullptr && planned->id != nullptr)
        current.id = planned->id;
    else
        current.id = name_of(description == nullptr ? "" : description);
    long number = description == nullptr ? -1 : extract_num__f(description);
    std::size_t position = planned != nullptr ? planned->position
                           : number >= 0      ? static_cast<std::size_t>(number)
                                              : 0;
    current.info = {current.id, description, position, worker, monotonic_ns()};
    current.skipped = false;
    current.ended_abnormally = false;
    current.running = true;
    current.owner = owner_of_this_thread();
    {
        std::lock_guard<std::mutex> hold(running_mutex);
        current.ending = false;
        running.push_back(&current);
    }
    if (output_wanted) {
        capture_of_thread().store.clear();
        test_output_sink = append_captured;
    }
    tell([&](listener &l) { l.test_started(current.info); });
}

void check_failed(const check_failure &failure) {
    // Set only while someone listens.
    if (current.running) {
        tell([&](listener &l) { l.check_failed(current.info, failure); });
        return;
    }
    // A thread that a test started fails a check: the failure is that
    // test's, while it runs. Told under the lock, so that the test does not
    // end meanwhile.
    test_owner owner = owner_of_this_thread();
    if (owner.record == nullptr)
        return;
    std::lock_guard<std::mutex> hold(running_mutex);
    for (const current_test *test : running) {
        if (!test->ending && test->owner == owner) {
            tell([&](listener &l) { l.check_failed(test->info, failure); });
            return;
        }
    }
}

void test_skipped(const skip &where) {
    if (listening == 0 || !current.running)
        return;
    current.skipped = true;
    tell([&](listener &l) { l.test_skipped(current.info, where); });
}

void test_ended(std::size_t passed_checks, std::size_t failed_checks, std::int64_t elapsed_ns) {
    if (listening == 0 || !current.running)
        return;
    test_output_sink = nullptr;
    verdict result = current.ended_abnormally ? current.abnormal_end
                     : failed_checks != 0     ? verdict::failed
                     : current.skipped        ? verdict::skipped
                                              : verdict::passed;
    test_end end{current.info,  result,     passed_checks,
                 failed_checks, elapsed_ns, output_wanted ? captured : nullptr};
    {
        std::lock_guard<std::mutex> hold(running_mutex);
        current.ending = true;
    }
    tell([&](listener &l) { l.test_ended(end); });
    {
        std::lock_guard<std::mutex> hold(running_mutex);
        running.erase(std::remove(running.begin(), running.end(), &current), running.end());
    }
    current.running = false;
}

void test_ends_as(verdict result) {
    current.ended_abnormally = true;
    current.abnormal_end = result;
}

void listen_only(listener &l) {
    listeners.fill(nullptr);
    listeners[0] = &l;
    listening = 1;
}

void test_disabled(const char *description, std::string_view id, std::size_t position) {
    if (!anyone_listens())
        return;
    test_info info{id, description, position, 0, monotonic_ns()};
    tell([&](listener &l) { l.test_disabled(info); });
}

void run_ended(std::size_t tests, std::size_t passed, std::size_t failed) {
    if (listening == 0)
        return;
    run_end run{tests, passed, failed, expectations_failed_outside(),
                monotonic_ns() - run_started_ns};
    tell([&](listener &l) { l.run_ended(run); });
}

void run_aborted(verdict result, const char *reason, std::string_view message) {
    if (listening == 0)
        return;
    std::vector<test_info> stopped;
    std::vector<std::string> ids;
    {
        // The tests still running hold this lock a moment only: it guards
        // no test code. Their ids are copied: a test may end meanwhile.
        std::lock_guard<std::mutex> hold(running_mutex);
        for (const current_test *test : running) {
            stopped.push_back(test->info);
            ids.push_back(test->id);
        }
    }
    for (std::size_t i = 0; i < stopped.size(); ++i)
        stopped[i].id = ids[i];
    run_abort abort{result, reason, message};
    tell([&](listener &l) { l.run_aborted(abort, stopped.data(), stopped.size()); });
}

} // namespace test_t_internal::events
