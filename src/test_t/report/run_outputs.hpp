// The listeners of one run from the command line, chosen by its settings:
// the JUnit file, TAP, the trace, the time limit, GoogleTest's skip line. They listen from the
// object's making to its end.
#ifndef TEST_T_RUN_OUTPUTS_HPP
#define TEST_T_RUN_OUTPUTS_HPP

#include "run_settings.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace test_t_internal {

class googletest_skip_line;
class junit_report;
class tap_report;
class trace_report;
class time_limit;

// The trace file of --chrome-trace, else of TEST_T_TRACE; empty for none.
std::string trace_path();
// True when the run reports as TAP (--format=tap).
bool tap_format();

class run_outputs {
  public:
    run_outputs(const run_settings &settings, std::string program);
    ~run_outputs();
    run_outputs(const run_outputs &) = delete;
    run_outputs &operator=(const run_outputs &) = delete;

  private:
    std::unique_ptr<junit_report> junit_;
    std::unique_ptr<tap_report> tap_;
    std::FILE *tap_stream_ = nullptr;
    std::unique_ptr<trace_report> trace_;
    std::unique_ptr<time_limit> limit_;
    std::unique_ptr<googletest_skip_line> skip_line_;
};

} // namespace test_t_internal

#endif
