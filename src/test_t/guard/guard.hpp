// The guard: everything that keeps the report when the process ends
// abnormally. The runners reach it through run_test_body and the two flush
// points of the flush discipline; the rest arms itself.
#ifndef TEST_T_GUARD_GUARD_HPP
#define TEST_T_GUARD_GUARD_HPP

#include "test_t_core.h"

#include <cstdio>
#include <ctime>

namespace test_t_internal {

// Calls the test's body with the test recorded as running on the calling
// thread. The first call in the process arms the guard (signal handlers,
// exit and fork hooks, the flush watch); the first call on a thread gives it
// an alternate signal stack, so that a body that overflows its stack is
// reported too.
void run_test_body(const func_t &test);

namespace guard {

// Arms the guard now, once per process: a parallel run does it before its
// workers start, so that they do not all wait at their first test while one
// of them arms it.
void arm();

// For the library's pthread_create. On the creating thread: the description
// of the test that the calling thread works for (the one it runs, or the one
// that started it), null for none.
const char *test_of_this_thread();
// First thing on a thread started for `test`: it gets an alternate signal
// stack, so that a stack overflow on it is reported with the test's name.
void thread_started_for(const char *test);

// How old the report's oldest unwritten line may grow on a stream that is not
// a terminal: a SIGKILL loses at most this much of the report.
inline constexpr long flush_period_ms = 100;

// At the end of a test, `end` being its end stamp: flushes `stream` when the
// calling thread last flushed it a flush period or more ago.
void flush_if_due(FILE *stream, timespec end);

// After a failed check's report: flushes `stream`. A body that then ends the
// process without any handler (_exit, a crash that nothing catches) leaves
// its failures on disk. Failures are rare; a passing check never flushes.
void flush_after_failure(FILE *stream);

// The watch flushes these streams every flush period (standard output
// always), taking them only when no other thread holds them, and an abnormal
// end merges and names them. A log is watched from its creation until the
// final step's merge; `name` must stay valid until merge_complete(), `index`
// is the log's thread index.
void watch_log(FILE *log, const char *name, size_t index);

// The final step's merge of the logs: from merge_starts() on, nothing but
// the final step touches the log streams (it may close them), and an
// abnormal end names the logs rather than merging them again; the merge
// holds termination signals as hold_termination() says. merge_complete(),
// once the merged text is written, forgets the logs; the final step then
// calls release_termination().
void merge_starts();
void merge_complete();

// A write that finishes the report (`description` and `name` say which, as
// in "the JUnit file " "out.xml"): a termination signal that arrives from
// now on waits for it, up to a deadline. release_termination(), once the
// write is complete, ends the run by such a signal, with a line that says
// the write was completed first; it returns when none came. An end that
// comes before the release (a second signal, the deadline, a crash) says on
// standard error that the write is incomplete, unless finished_write() was
// called. A write that starts while the run is already ending never
// returns: the end is under way.
void hold_termination(const char *description, const char *name);
void finished_write();
void release_termination();

} // namespace guard

} // namespace test_t_internal

#endif
