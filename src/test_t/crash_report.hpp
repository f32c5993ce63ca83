// What a run does when a test body dies of a fatal signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT): the report written so far still reaches its
// stream, one line on standard error names the test and the signal, and the
// program then ends by that same signal, so that a shell or ctest sees the
// crash.
#ifndef TEST_T_CRASH_REPORT_HPP
#define TEST_T_CRASH_REPORT_HPP

#include "test_t_core.h"

namespace test_t_internal {

// Calls the test's body with its description recorded for the calling
// thread. The first call in the process installs the signal handlers, the
// first call on a thread gives that thread an alternate signal stack, so that
// a body that overflows its stack is reported too.
void run_test_body(const func_t &test);

} // namespace test_t_internal

#endif
