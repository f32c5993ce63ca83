// The run as TAP version 13 on standard output (--format=tap): the plan
// line, "ok N - id" or "not ok N - id" per test in the order the tests end,
// "# SKIP" for a skipped test, "# DISABLED id" for a disabled one that the run
// leaves out, the failure blocks as YAML diagnostics, and
// "Bail out!" when the run ends before its summary. The text report goes to
// standard error meanwhile, so that nothing a test prints can forge a TAP
// line and nothing of the report is lost.
#ifndef TEST_T_TAP_REPORT_HPP
#define TEST_T_TAP_REPORT_HPP

#include "run_events.hpp"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace test_t_internal {

class tap_report : public events::listener {
  public:
    // `out` receives the TAP stream.
    explicit tap_report(std::FILE *out) : out_(out) {}

    void run_started(const events::run_start &run) override;
    void test_started(const events::test_info &test) override;
    void check_failed(const events::test_info &test, const events::check_failure &failure) override;
    void test_skipped(const events::test_info &test, const events::skip &where) override;
    void test_ended(const events::test_end &end) override;
    // A comment line, "# DISABLED id": the plan counts the tests that run.
    void test_disabled(const events::test_info &test) override;
    void run_ended(const events::run_end &run) override;
    void run_aborted(const events::run_abort &abort, const events::test_info *running,
                     std::size_t running_count) override;

  private:
    void put(const std::string &text);

    std::FILE *out_;
    std::mutex mutex_;
    std::size_t number_ = 0;
    bool ended_ = false;
};

// The TAP lines of one ended test, numbered `number`; exposed for the tests.
std::string tap_test_lines(std::size_t number, const events::test_end &end,
                           const std::vector<std::string> &failure_blocks,
                           const std::string &skip_reason);

// Makes standard output the TAP stream's alone: gives a stream on the
// original standard output and sends file descriptor 1 (the text report,
// what test bodies print) to standard error. Null, with standard output left
// as it is, when a descriptor cannot be had.
std::FILE *take_standard_output_for_tap();

} // namespace test_t_internal

#endif
