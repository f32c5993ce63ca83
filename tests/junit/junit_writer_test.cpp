/*
 * Compares documents written by `junit_document_writer` with the expected XML. `document_of` plays
 * the caller's part: it adds up the totals of each suite and of the whole, then calls the writer
 * in document order, while a callback serves the cases' captured output from one shared string in
 * small pieces. The tests fill `junit_case` records by hand and cover the verdicts, an output that
 * ends inside a UTF-8 sequence, and a document without suites.
 */
#include "junit_document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_t_junit::case_outcome;
using test_t_junit::junit_case;
using test_t_junit::junit_document_writer;
using test_t_junit::junit_totals;

// The document of `suites`, each case's output taken from `outputs` by its
// place, handed to the writer in pieces of `piece_size` bytes.
std::string document_of(const std::vector<std::pair<std::string, std::vector<junit_case>>> &suites,
                        const std::string &outputs, std::size_t piece_size = 3) {
    std::string out;
    auto read = [&](const junit_case &c, const std::function<void(std::string_view)> &piece) {
        // An `output_size` of zero makes no call to `piece`; otherwise the last piece is cut to
        // what is left. 15 bytes in pieces of 3 are five calls, 2 bytes in pieces of 1 are two.
        for (std::size_t at = 0; at < c.output_size; at += piece_size)
            piece(std::string_view(outputs).substr(c.output_at + at,
                                                   std::min(piece_size, c.output_size - at)));
    };
    junit_document_writer document([&](std::string_view piece) { out.append(piece); }, read);
    junit_totals all;
    // The start tags carry the counts, so the suites are added up before the first call to the
    // writer; `totals[i]` belongs to `suites[i]`.
    std::vector<junit_totals> totals;
    for (const auto &suite : suites) {
        junit_totals t;
        for (const junit_case &c : suite.second)
            t.add(c);
        // Set after the cases are added, so the suite's time is 2 s whatever its cases took; two
        // suites make the root's time 4.
        t.elapsed_ns = 2000000000;
        all.add(t);
        totals.push_back(t);
    }
    document.document_start(all);
    for (std::size_t i = 0; i < suites.size(); ++i) {
        document.suite_start(suites[i].first, totals[i]);
        for (const junit_case &c : suites[i].second)
            document.testcase(c, suites[i].first);
        document.suite_end();
    }
    document.document_end();
    return out;
}

TEST(junit_document_writer, one_suite_per_run_one_case_per_test_each_verdict_counted) {
    // The degree sign's two bytes come in two pieces: it is judged whole.
    std::string outputs = "out & about \302\260\n";
    junit_case failed;
    failed.name = "a";
    failed.elapsed_ns = 1500000000;
    failed.outcome = case_outcome::failed;
    failed.failed_checks = 2;
    failed.failure_blocks = {"t.c:3:TEST_a____0(): Failure\nValue of: x < y", "second block"};
    failed.output_size = outputs.size();
    junit_case skipped;
    skipped.name = "b";
    skipped.outcome = case_outcome::skipped;
    junit_case stopped;
    stopped.name = "c#1";
    stopped.outcome = case_outcome::error;
    stopped.error_type = "timeout";
    stopped.error_message = "ran \"long\"";
    // The verdicts stay apart in the counts: the stopped case raises `errors`, not `failures`, so
    // three tests show one failure, one error and one skip.
    EXPECT_EQ(document_of({{"first \"suite\"", {failed, skipped}}, {"second", {stopped}}}, outputs),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites tests=\"3\" failures=\"1\" errors=\"1\" skipped=\"1\" time=\"4\">\n"
              "  <testsuite name=\"first &quot;suite&quot;\" tests=\"2\" failures=\"1\" "
              "errors=\"0\" skipped=\"1\" time=\"2\">\n"
              "    <testcase name=\"a\" classname=\"first &quot;suite&quot;\" time=\"1.5\">\n"
              "      <failure message=\"2 expectations failed\">t.c:3:TEST_a____0(): Failure\n"
              "Value of: x &lt; y\n"
              "\n"
              "second block</failure>\n"
              "      <system-out>out &amp; about \302\260\n"
              "</system-out>\n"
              "    </testcase>\n"
              "    <testcase name=\"b\" classname=\"first &quot;suite&quot;\" time=\"0\">\n"
              "      <skipped/>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "  <testsuite name=\"second\" tests=\"1\" failures=\"0\" errors=\"1\" skipped=\"0\" "
              "time=\"2\">\n"
              "    <testcase name=\"c#1\" classname=\"second\" time=\"0\">\n"
              "      <error type=\"timeout\" message=\"ran &quot;long&quot;\"/>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
}

TEST(junit_document_writer, writes_a_sequence_cut_short_at_the_end_as_its_bytes) {
    std::string outputs = "x\302";
    junit_case c;
    c.name = "a";
    c.output_size = outputs.size();
    // Pieces of one byte hand over the lead byte \302 alone and last, so it can only be settled
    // once the output has ended.
    std::string document = document_of({{"s", {c}}}, outputs, 1);
    EXPECT_NE(document.find("<system-out>x\\xC2</system-out>"), std::string::npos) << document;
}

TEST(junit_document_writer, no_runs_give_an_empty_list) {
    // Neither loop runs, so the totals keep their initial values, and the root's start and end
    // tags are still written, each on its own line.
    EXPECT_EQ(document_of({}, ""), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<testsuites tests=\"0\" failures=\"0\" errors=\"0\" "
                                   "skipped=\"0\" time=\"0\">\n"
                                   "</testsuites>\n");
}

} // namespace
