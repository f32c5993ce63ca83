/*
 * Hands each event of a run to the registered listeners. The event functions wrap their arguments
 * in a lambda, which tell() applies to the listeners one by one, in the order they were added and
 * on the calling thread.
 */
#include "run_events.hpp"

#include <algorithm>
#include <array>

namespace test_t_internal::events {

namespace {

std::array<listener *, 4> listeners{};
std::size_t listening = 0;

template <class Event> void tell(Event event) {
    for (std::size_t i = 0; i < listening; ++i)
        event(*listeners[i]);
}

} // namespace

void listen(listener &l) {
    if (listening < listeners.size())
        listeners[listening++] = &l;
}

// std::remove closes the gap and keeps the order of the rest: with a, b, c listening, removing b
// leaves a, c and a count of 2. A listener that is not in the list changes nothing.
void stop_listening(listener &l) {
    auto end = listeners.begin() + static_cast<std::ptrdiff_t>(listening);
    auto kept = std::remove(listeners.begin(), end, &l);
    listening = static_cast<std::size_t>(kept - listeners.begin());
}

void run_started(std::size_t tests) {
    tell([&](listener &l) { l.run_started(tests); });
}

void test_started(const char *description) {
    tell([&](listener &l) { l.test_started(description); });
}

void expectation_failed(std::string_view block) {
    tell([&](listener &l) { l.expectation_failed(block); });
}

void test_skipped() {
    tell([](listener &l) { l.test_skipped(); });
}

void test_ended(const test_result &result) {
    tell([&](listener &l) { l.test_ended(result); });
}

void run_ended() {
    tell([](listener &l) { l.run_ended(); });
}

void run_aborted(const char *reason, const std::string &message) {
    tell([&](listener &l) { l.run_aborted(reason, message); });
}

} // namespace test_t_internal::events
