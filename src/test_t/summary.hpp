// The end that every run's summary shares.
#ifndef TEST_T_SUMMARY_HPP
#define TEST_T_SUMMARY_HPP

namespace test_t_internal {

// The passed-tests line and, when some test failed, the failed-tests line,
// the failed list and the failed total.
void write_run_verdicts();

} // namespace test_t_internal

#endif
