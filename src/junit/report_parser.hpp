// Reads the plain report of a test_t program: a sequential run, or the
// merged logs of an ordered parallel run, possibly several runs one after
// another. Text outside the runs is passed over.
#ifndef TEST_T_JUNIT_REPORT_PARSER_HPP
#define TEST_T_JUNIT_REPORT_PARSER_HPP

#include "line_reader.hpp"
#include "report_model.hpp"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace test_t_junit {

// The input is not a report that this reader understands.
class report_error : public std::runtime_error {
  public:
    // line is 1-based; 0 when the fault is not at one line.
    report_error(std::size_t line, const std::string &what)
        : std::runtime_error(what), line_(line) {}
    std::size_t line() const { return line_; }

  private:
    std::size_t line_;
};

// The report's lines contradict one another: a test body printed lines of
// the report. A document made from it would lie, so none is made.
class report_contradiction : public report_error {
  public:
    using report_error::report_error;
};

// What the reader finds, in the order of the report: each test is handed
// over whole as soon as its verdict is read, so that a report of any size
// is read with one test in memory.
class report_listener {
  public:
    virtual ~report_listener() = default;
    virtual void run_started() = 0;
    virtual void test_read(test_case &test) = 0;
    // The run's summary, with its total time, has been read.
    virtual void run_ended(std::int64_t elapsed_ns) = 0;
};

// Reads the whole report and tells `listener` what it holds. Without
// `with_text`, the tests come without their output and failure blocks (what
// counting needs). Throws report_error.
void read_report(line_reader &lines, report_listener &listener, bool with_text = true);

// The runs of the report, each with an empty name. Throws report_error.
std::vector<test_run> parse_report(std::string_view text);

} // namespace test_t_junit

#endif
