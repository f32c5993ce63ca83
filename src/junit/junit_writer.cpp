/*
 * Turns parsed test runs into JUnit XML by appending to one string. Opening tags carry their
 * counts, so totals are computed before any element is written, and the caller must pair each
 * start with its end. Long texts go through in slices, and the drain callback may empty the string
 * between them, so no piece relies on text appended earlier.
 */
#include "junit_writer.hpp"

#include "report_time.hpp"
#include "xml_text.hpp"

#include <string_view>

namespace test_t_junit {

namespace {

// No test_t test ends in an error of its own kind, so errors is always 0.
std::string count_attributes(const totals &t) {
    return " tests=\"" + std::to_string(t.tests) + "\" failures=\"" + std::to_string(t.failures) +
           "\" errors=\"0\" time=\"" + seconds_text(t.elapsed_ns) + "\"";
}

std::string failure_message(unsigned long failed_expectations) {
    return std::to_string(failed_expectations) +
           (failed_expectations == 1 ? " expectation failed" : " expectations failed");
}

constexpr std::size_t slice_size = 1 << 18;

// Where a slice of `text` may end at or before `at`: not inside a UTF-8
// sequence, which must be judged whole.
std::size_t slice_end(std::string_view text, std::size_t at) {
    // Also keeps the loop below from reading text[at] past the end.
    if (at >= text.size())
        return text.size();
    // With a three-byte character at 262142 to 262144 and at = 262144, two continuation bytes are
    // stepped over and 262142 is returned, so the character opens the next slice. The bound back <
    // at keeps the result above zero, without which escaped_text would never advance.
    for (std::size_t back = 0; back < 4 && back < at; ++back) {
        if ((static_cast<unsigned char>(text[at - back]) & 0xC0u) != 0x80u)
            return at - back;
    }
    // No lead byte close enough: no well-formed sequence spans `at`.
    return at;
}

} // namespace

totals totals_of(const test_run &run) {
    totals t;
    for (const test_case &c : run.cases)
        t.add_test(c);
    // The run's own time, not the sum of its tests; it may be negative here, and only add_run
    // drops it from the document's total.
    t.elapsed_ns = run.elapsed_ns;
    return t;
}

void junit_pieces::escaped_text(const std::string &text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t end = slice_end(rest, slice_size);
        append_escaped_text(out_, rest.substr(0, end));
        rest.remove_prefix(end);
        // Runs after the last slice too, but not for an empty text.
        if (drain_)
            drain_();
    }
}

void junit_pieces::document_start(const totals &all) {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<testsuites" + count_attributes(all) + ">\n";
}

void junit_pieces::suite_start(const std::string &name, const totals &suite) {
    out_ +=
        "  <testsuite name=\"" + escape_attribute(name) + "\"" + count_attributes(suite) + ">\n";
}

void junit_pieces::testcase(const test_case &c, const std::string &suite) {
    out_ += "    <testcase name=\"" + escape_attribute(c.description) + "\" classname=\"" +
            escape_attribute(suite) + "\" time=\"" + seconds_text(c.elapsed_ns) + "\"";
    // A passing test without output becomes a self-closing element, so the closing tag below must
    // not follow.
    if (!c.failed && c.output.empty()) {
        out_ += "/>\n";
        return;
    }
    out_ += ">\n";
    if (c.failed) {
        out_ += "      <failure message=\"" + failure_message(c.failed_expectations) + "\">";
        for (std::size_t i = 0; i < c.failure_blocks.size(); ++i) {
            // Blocks share one failure element, separated by a blank line.
            if (i != 0)
                out_ += "\n\n";
            escaped_text(c.failure_blocks[i]);
        }
        out_ += "</failure>\n";
    }
    if (!c.output.empty()) {
        out_ += "      <system-out>";
        escaped_text(c.output);
        out_ += "</system-out>\n";
    }
    out_ += "    </testcase>\n";
}

void junit_pieces::suite_end() {
    out_ += "  </testsuite>\n";
}

void junit_pieces::document_end() {
    out_ += "</testsuites>\n";
}

std::string junit_document(const std::vector<test_run> &runs) {
    totals all;
    for (const test_run &run : runs)
        all.add_run(totals_of(run));
    std::string out;
    junit_pieces document(out);
    // The root's counts need every run summed first. No drain is set, so the whole document stays
    // in memory.
    document.document_start(all);
    for (const test_run &run : runs) {
        document.suite_start(run.name, totals_of(run));
        for (const test_case &c : run.cases)
            document.testcase(c, run.name);
        document.suite_end();
    }
    document.document_end();
    return out;
}

} // namespace test_t_junit
