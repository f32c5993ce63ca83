// The verdict of the process, as test_t_status() gives it: each event below
// is told once, where it happens, and the status only listens. A run that is
// still under way, a failed test, a failed expectation that no test owns, a
// rejected command line or report text that could not be written each make
// the status 1, for the rest of the process.
#ifndef TEST_T_RUN_STATUS_HPP
#define TEST_T_RUN_STATUS_HPP

namespace test_t_internal::run_status {

// A run's header was written: until its summary is, the run has not ended.
void run_started();
// The run's summary was written.
void run_finished();
void test_failed();
void expectation_failed_outside();
void command_line_rejected();
// Some report text did not reach its file or stream.
void report_lost();
// A filter chose none of the registered tests.
void nothing_selected();

// Between a run's header and its end.
bool run_under_way();

} // namespace test_t_internal::run_status

#endif
