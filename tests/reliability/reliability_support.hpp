// Small helpers shared by the reliability tests on top of the harness.
#ifndef TEST_T_RELIABILITY_SUPPORT_HPP
#define TEST_T_RELIABILITY_SUPPORT_HPP

#include "test_t_support.hpp"

#include <string>
#include <vector>

namespace reliability {

// Runs the shell script in options.directory with the program as $0 and the
// arguments as $@. The script prepares a situation and then becomes the
// program with exec, so that the program's own way of ending (a signal stays
// a signal) is what the result shows.
test_t_support::run_result run_script(const std::string &script, const std::string &program,
                                      const std::vector<std::string> &arguments,
                                      const test_t_support::run_options &options);

// Runs the program with its standard output sent to the file report.txt in
// options.directory, which it fully buffers like any file, and gives that
// file's content as `out`.
test_t_support::run_result run_into_file(const std::string &program,
                                         const std::vector<std::string> &arguments,
                                         const test_t_support::run_options &options);

// Environment entries for a sanitizer build of a program whose run may end
// early: SIGSEGV, SIGBUS and SIGFPE are left to the program (the runtime would
// otherwise hold them, as a handler of the program's own would), and the
// threads that the early end leaves unjoined are not reported.
std::vector<std::string> sanitizers_for_early_ends();

// The per-thread log files that a parallel run left in `directory`, by name.
std::vector<std::string> log_files_in(const std::string &directory);

} // namespace reliability

#endif
