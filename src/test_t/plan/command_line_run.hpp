// The run that run_all_tests_args starts once the options are parsed.
#ifndef TEST_T_COMMAND_LINE_RUN_HPP
#define TEST_T_COMMAND_LINE_RUN_HPP

namespace test_t_internal {

// Reads the settings that the options and the environment give, refuses an
// unusable one before any test runs (a line on standard error, exit status
// 2), plans the run, then lists it (--list) or runs it sequentially or in
// parallel.
void run_from_command_line(int argc, char **argv);

} // namespace test_t_internal

#endif
