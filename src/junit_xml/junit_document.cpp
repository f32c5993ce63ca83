/*
 * Writes a JUnit XML document through the write_ callback, one element at a time. The calls must
 * come in document order: document_start, then suite_start, its testcase calls and suite_end for
 * each suite, and document_end last; nothing here checks this. The counts stand in the opening
 * tags, so totals must be complete before the tests they cover are written. Failure blocks and
 * test output go through escaped, which keeps an unfinished UTF-8 sequence in held_ from one call
 * to the next.
 */
#include "junit_document.hpp"

#include "report_time.hpp"
#include "xml_text.hpp"

namespace test_t_junit {

namespace {

// The text starts with a space, so it can directly follow an element name or another attribute.
std::string count_attributes(const junit_totals &t) {
    return " tests=\"" + std::to_string(t.tests) + "\" failures=\"" + std::to_string(t.failures) +
           "\" errors=\"" + std::to_string(t.errors) + "\" skipped=\"" + std::to_string(t.skipped) +
           "\" time=\"" + seconds_text(t.elapsed_ns) + "\"";
}

// How many bytes at the end of `text` may start a UTF-8 sequence that the
// next piece completes: they wait for it, so that the sequence is judged
// whole.
std::size_t incomplete_tail(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        auto byte = static_cast<unsigned char>(text[text.size() - back]);
        // A continuation byte says nothing about the length, so the search moves back to the lead
        // byte. Text ending in E2 82 stops at E2 with back 2; its length 3 is greater, so 2 bytes
        // wait. After E2 82 AC nothing waits.
        if ((byte & 0xC0u) == 0x80u)
            continue;
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// Must stay above 3, the longest tail held back, so that a shortened slice still has bytes and the
// loop advances.
constexpr std::size_t slice_size = 1 << 16;

} // namespace

// The case's time is not added: elapsed_ns changes only when suites are summed.
void junit_totals::add(const junit_case &c) {
    ++tests;
    failures += c.outcome == case_outcome::failed ? 1 : 0;
    errors += c.outcome == case_outcome::error ? 1 : 0;
    skipped += c.outcome == case_outcome::skipped ? 1 : 0;
}

void junit_totals::add(const junit_totals &suite) {
    tests += suite.tests;
    failures += suite.failures;
    errors += suite.errors;
    skipped += suite.skipped;
    // A run whose clock stepped back adds no time.
    elapsed_ns += suite.elapsed_ns > 0 ? suite.elapsed_ns : 0;
}

std::string failure_message(unsigned long failed_checks) {
    return std::to_string(failed_checks) +
           (failed_checks == 1 ? " expectation failed" : " expectations failed");
}

void junit_document_writer::escaped(std::string_view text, bool more_follows) {
    // Bytes held back from the piece before: the start of a sequence.
    std::string joined;
    if (!held_.empty()) {
        joined = std::move(held_);
        held_.clear();
        joined.append(text);
        // The view now points into joined, which is declared outside the block so that it outlives
        // the loop.
        text = joined;
    }
    std::string out;
    while (!text.empty()) {
        std::string_view slice = text.substr(0, slice_size);
        bool last = slice.size() == text.size();
        // Before a further slice, the tail is cut off this one and opens the next. In the last
        // slice it moves to held_ if more follows, and otherwise is escaped as it stands.
        std::size_t wait = !last || more_follows ? incomplete_tail(slice) : 0;
        if (last && wait != 0) {
            held_.assign(slice.substr(slice.size() - wait));
            text.remove_suffix(wait);
            slice.remove_suffix(wait);
        } else if (wait != 0 && wait < slice.size()) {
            slice.remove_suffix(wait);
        }
        out.clear();
        append_escaped_text(out, slice);
        write_(out);
        text.remove_prefix(slice.size());
    }
}

void junit_document_writer::document_start(const junit_totals &all) {
    write_("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    write_("<testsuites" + count_attributes(all) + ">\n");
}

void junit_document_writer::suite_start(std::string_view name, const junit_totals &suite) {
    write_("  <testsuite name=\"" + escape_attribute(name) + "\"" + count_attributes(suite) +
           ">\n");
}

void junit_document_writer::testcase(const junit_case &c, std::string_view classname) {
    std::string head = "    <testcase name=\"" + escape_attribute(c.name) + "\" classname=\"" +
                       escape_attribute(classname) + "\" time=\"" + seconds_text(c.elapsed_ns) +
                       "\"";
    if (c.outcome == case_outcome::passed && c.output_size == 0) {
        write_(head + "/>\n");
        return;
    }
    write_(head + ">\n");
    switch (c.outcome) {
    case case_outcome::error:
        write_("      <error type=\"" + escape_attribute(c.error_type) + "\" message=\"" +
               escape_attribute(c.error_message) + "\"/>\n");
        break;
    case case_outcome::failed:
        write_("      <failure message=\"" + failure_message(c.failed_checks) + "\">");
        for (std::size_t i = 0; i < c.failure_blocks.size(); ++i) {
            if (i != 0)
                write_("\n\n");
            escaped(c.failure_blocks[i], false);
        }
        write_("</failure>\n");
        break;
    case case_outcome::skipped:
        write_("      <skipped/>\n");
        break;
    case case_outcome::passed:
        break;
    }
    if (c.output_size != 0) {
        write_("      <system-out>");
        // The pieces may split a sequence anywhere, so each one is passed as having a successor.
        output_(c, [this](std::string_view piece) { escaped(piece, true); });
        // A sequence cut short at the very end is written as its bytes.
        escaped({}, false);
        write_("</system-out>\n");
    }
    write_("    </testcase>\n");
}

void junit_document_writer::suite_end() {
    write_("  </testsuite>\n");
}

void junit_document_writer::document_end() {
    write_("</testsuites>\n");
}

} // namespace test_t_junit
