// The JUnit XML file of a run, written by the run itself: one testcase per
// test that ran, named by its id, with the program's name as classname, a
// failure with the failure blocks, a skipped mark, or an error for a test
// that the time limit stopped, and the test's report lines as its output.
#ifndef TEST_T_JUNIT_REPORT_HPP
#define TEST_T_JUNIT_REPORT_HPP

#include "run_events.hpp"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace test_t_internal {

class junit_report : public events::listener {
  public:
    junit_report(std::string path, std::string program);

    void run_started(std::size_t tests) override;
    void test_started(const char *description) override;
    void expectation_failed(std::string_view block) override;
    void test_skipped() override;
    void test_ended(const events::test_result &result) override;
    // Writes the file.
    void run_ended() override;

    // The tests still running are written as errors of type `reason` with
    // `message`, then the file. Takes no lock that a stuck test could hold.
    void run_aborted(const char *reason, const std::string &message) override;

    struct test_record {
        std::string id;
        std::size_t order = 0;
        std::int64_t elapsed_ns = 0;
        // When the body started, in nanoseconds of CLOCK_MONOTONIC.
        std::int64_t started_ns = 0;
        bool failed = false;
        bool skipped = false;
        std::size_t failed_expectations = 0;
        std::vector<std::string> failure_blocks;
        std::string output;
        // Set for a test that did not end: the error's type and message.
        std::string error_type;
        std::string error_message;
    };

  private:
    void write(std::vector<test_record> records);

    std::string path_;
    std::string program_;
    std::int64_t run_start_ns_ = 0;
    std::mutex mutex_;
    std::vector<test_record> ended_;
    // The tests that run now, one per thread, under mutex_.
    std::vector<test_record *> running_;
    // Under mutex_: the file is written once.
    bool written_ = false;
};

// The XML document of `records`, in their order; exposed for the tests.
std::string junit_file_text(const std::string &program, std::int64_t elapsed_ns,
                            const std::vector<junit_report::test_record> &records);

// `text` without the colour sequences of a coloured report.
std::string without_colour(std::string_view text);

} // namespace test_t_internal

#endif
