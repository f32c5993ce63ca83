#include "junit_writer.hpp"

#include "report_time.hpp"
#include "xml_text.hpp"

#include <cstddef>

namespace test_t_junit {

namespace {

struct totals {
    std::size_t tests = 0;
    std::size_t failures = 0;
    std::int64_t elapsed_ns = 0;
};

totals totals_of(const test_run &run) {
    totals t;
    t.tests = run.cases.size();
    for (const test_case &c : run.cases)
        t.failures += c.failed ? 1 : 0;
    t.elapsed_ns = run.elapsed_ns;
    return t;
}

// No test_t test ends in an error of its own kind, so errors is always 0.
std::string count_attributes(const totals &t) {
    return " tests=\"" + std::to_string(t.tests) + "\" failures=\"" + std::to_string(t.failures) +
           "\" errors=\"0\" time=\"" + seconds_text(t.elapsed_ns) + "\"";
}

std::string failure_message(unsigned long failed_expectations) {
    return std::to_string(failed_expectations) +
           (failed_expectations == 1 ? " expectation failed" : " expectations failed");
}

void write_case(std::string &out, const test_case &c, const std::string &suite) {
    out += "    <testcase name=\"" + escape_attribute(c.description) + "\" classname=\"" +
           escape_attribute(suite) + "\" time=\"" + seconds_text(c.elapsed_ns) + "\"";
    if (!c.failed && c.output.empty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    if (c.failed) {
        out += "      <failure message=\"" + failure_message(c.failed_expectations) + "\">";
        for (std::size_t i = 0; i < c.failure_blocks.size(); ++i) {
            if (i != 0)
                out += "\n\n";
            out += escape_text(c.failure_blocks[i]);
        }
        out += "</failure>\n";
    }
    if (!c.output.empty())
        out += "      <system-out>" + escape_text(c.output) + "</system-out>\n";
    out += "    </testcase>\n";
}

} // namespace

std::string junit_document(const std::vector<test_run> &runs) {
    totals all;
    for (const test_run &run : runs) {
        totals t = totals_of(run);
        all.tests += t.tests;
        all.failures += t.failures;
        all.elapsed_ns += t.elapsed_ns > 0 ? t.elapsed_ns : 0;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuites" + count_attributes(all) + ">\n";
    for (const test_run &run : runs) {
        out += "  <testsuite name=\"" + escape_attribute(run.name) + "\"" +
               count_attributes(totals_of(run)) + ">\n";
        for (const test_case &c : run.cases)
            write_case(out, c, run.name);
        out += "  </testsuite>\n";
    }
    out += "</testsuites>\n";
    return out;
}

} // namespace test_t_junit
