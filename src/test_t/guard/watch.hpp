// The watch: a thread of the framework's own that wakes every flush period
// to flush the report, and at once when a termination signal asks it to end
// the run. It blocks every signal, so it holds no stream lock when the
// handler of a signal runs, and ends the run with the locks taken properly.
#ifndef TEST_T_GUARD_WATCH_HPP
#define TEST_T_GUARD_WATCH_HPP

namespace test_t_internal::guard {

// Starts the watch; false when no thread can be started.
bool start_watch();

// True while the watch runs. Signal-safe.
bool watch_running();

// Wakes the watch at once. Signal-safe.
void wake_watch();

// Stops the periodic flushing before the process's own end flushes and
// closes the streams.
void stop_watch();

} // namespace test_t_internal::guard

#endif
