// The failure block of a test that an exception left, beside the blocks of
// the expectation macros.
#ifndef TEST_T_ASSERTION_REPORT_HPP
#define TEST_T_ASSERTION_REPORT_HPP

namespace test_t_internal {

// Counts one failed expectation for the running test, then writes the block
// (the exception's type, and what() when there is one) and the fail line.
// Where the exception came from is not known: the block starts with `func`.
void report_exception(const char *func, const char *type, const char *what);

} // namespace test_t_internal

#endif
