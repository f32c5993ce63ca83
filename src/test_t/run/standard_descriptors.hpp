// Standard input, output and error as a run needs them.
#ifndef TEST_T_STANDARD_DESCRIPTORS_HPP
#define TEST_T_STANDARD_DESCRIPTORS_HPP

namespace test_t_internal {

// Reopens each of descriptors 0 to 2 that is closed on /dev/null. A program
// started with one closed would hand it to the next file opened, by a test
// or by the run, and that file would receive the report (or be read as
// input).
void reopen_closed_standard_descriptors();

} // namespace test_t_internal

#endif
