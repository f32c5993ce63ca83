// The JUnit XML file of a run, written by the run itself: one testcase per
// test that ran, named by its id, with the program's name as classname, a
// failure with the failure blocks, a skipped mark, or an error for a test
// that did not end (the time limit, a termination signal), and what the test
// wrote through TEST_STREAM as its output. The outputs wait for the end of
// the run in a spill store, so the run's memory does not grow with them.
#ifndef TEST_T_JUNIT_REPORT_HPP
#define TEST_T_JUNIT_REPORT_HPP

#include "junit_document.hpp"
#include "run_events.hpp"
#include "spill_store.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace test_t_internal {

class junit_report : public events::listener {
  public:
    junit_report(std::string path, std::string program);

    bool wants_test_output() const override { return true; }
    void run_started(const events::run_start &run) override;
    void test_started(const events::test_info &test) override;
    void check_failed(const events::test_info &test, const events::check_failure &failure) override;
    void test_ended(const events::test_end &end) override;
    // Written as a skipped test.
    void test_disabled(const events::test_info &test) override;
    // Writes the file.
    void run_ended(const events::run_end &run) override;
    // The tests still running are written as errors, then the file. Takes
    // no lock that a stuck test could hold.
    void run_aborted(const events::run_abort &abort, const events::test_info *running,
                     std::size_t running_count) override;

    struct test_record {
        test_t_junit::junit_case c;
        std::size_t order = 0;
    };

  private:
    void write(std::vector<test_record> records, std::size_t failed_outside);

    std::string path_;
    std::string program_;
    std::int64_t run_start_ns_ = 0;
    std::mutex mutex_;
    std::vector<test_record> ended_;
    // The failure blocks of the running tests, by position.
    std::map<std::size_t, std::vector<std::string>> blocks_;
    // Every ended test's output, under mutex_.
    spill_store outputs_{1 << 20};
    // Under mutex_: the file is written once.
    bool written_ = false;
};

// The XML document of `records`, in their order, with the outputs that
// `outputs` holds; exposed for the tests.
std::string junit_file_text(const std::string &program, std::int64_t elapsed_ns,
                            const std::vector<junit_report::test_record> &records,
                            const spill_store *outputs = nullptr);

// `text` without the colour sequences of a coloured report.
std::string without_colour(std::string_view text);

} // namespace test_t_internal

#endif
