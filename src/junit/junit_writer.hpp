// The JUnit XML document of a report: one testsuite per run, one testcase
// per test, a failure per failed test. The document can be written piece
// by piece, a test at a time, once the counts of its suites are known.
#ifndef TEST_T_JUNIT_JUNIT_WRITER_HPP
#define TEST_T_JUNIT_JUNIT_WRITER_HPP

#include "report_model.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_t_junit {

// The counts that a testsuite or the testsuites element carry.
struct totals {
    std::size_t tests = 0;
    std::size_t failures = 0;
    std::int64_t elapsed_ns = 0;

    void add_test(const test_case &c) {
        ++tests;
        failures += c.failed ? 1 : 0;
    }
    // The whole document's totals: a run whose clock stepped back adds no time.
    void add_run(const totals &run) {
        tests += run.tests;
        failures += run.failures;
        elapsed_ns += run.elapsed_ns > 0 ? run.elapsed_ns : 0;
    }
};

totals totals_of(const test_run &run);

// Appends the pieces to `out`. Long texts are escaped into `out` in slices;
// `drain`, when set, is called between slices and may write `out` away and
// empty it, so that a test's output is never held twice over.
class junit_pieces {
  public:
    explicit junit_pieces(std::string &out, std::function<void()> drain = {})
        : out_(out), drain_(std::move(drain)) {}

    void document_start(const totals &all);
    void suite_start(const std::string &name, const totals &suite);
    void testcase(const test_case &c, const std::string &suite);
    void suite_end();
    void document_end();

  private:
    void escaped_text(const std::string &text);

    std::string &out_;
    std::function<void()> drain_;
};

std::string junit_document(const std::vector<test_run> &runs);

} // namespace test_t_junit

#endif
