// Reads the plain report of a test_t program: a sequential run, or the
// merged logs of an ordered parallel run, possibly several runs one after
// another. Text outside the runs is passed over.
#ifndef TEST_T_JUNIT_REPORT_PARSER_HPP
#define TEST_T_JUNIT_REPORT_PARSER_HPP

#include "report_model.hpp"

#include <cstddef>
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

// The runs of the report, each with an empty name. Throws report_error.
std::vector<test_run> parse_report(std::string_view text);

} // namespace test_t_junit

#endif
