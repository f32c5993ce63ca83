// The pieces of the run's own JUnit file: colour taken out of the output, and
// the document of the verdicts that a report never holds from its text alone.
#include "junit_report.hpp"

#include <gtest/gtest.h>

namespace {

using test_t_internal::junit_file_text;
using test_t_internal::junit_report;
using test_t_internal::without_colour;

TEST(without_colour, drops_the_colour_sequences_and_nothing_else) {
    // A sequence runs from the escape byte through its `m`; parameters such as 0;32 go with it,
    // and the text on either side stays.
    EXPECT_EQ(without_colour("\033[0;32m----------\033[0m 1 test passed"),
              "---------- 1 test passed");
    EXPECT_EQ(without_colour("\033[0m\n1 FAILED TESTS"), "\n1 FAILED TESTS");
    // Not a colour sequence: kept, for the XML text to show.
    EXPECT_EQ(without_colour("\033[2J \033[ x \033"), "\033[2J \033[ x \033");
    EXPECT_EQ(without_colour(""), "");
    EXPECT_EQ(without_colour("no colour at all\n"), "no colour at all\n");
    // Sequences side by side, at both ends, and text between them.
    EXPECT_EQ(without_colour("\033[0;31m\033[0mA\033[0;32mbc\033[0m\n\n\033[0m"), "Abc\n\n");
    // The complete sequence goes, while the start of one at the very end, with no `m` to close it,
    // is kept as text.
    EXPECT_EQ(without_colour("a\033[0;32mb\033["), "ab\033[");
}

// One suite takes the program's name, which is each case's classname too. The totals are counted
// from the records, and the time passed in serves both the suite and the root: 2000000000 ns gives
// 2, though the cases add up to 1.5 s.
TEST(junit_file_text, writes_a_timeout_as_an_error_and_counts_each_verdict_once) {
    using test_t_junit::case_outcome;
    // No outcome is set: the default stands for a pass and gives a testcase element without
    // content.
    junit_report::test_record passed;
    passed.c.name = "a";
    passed.c.elapsed_ns = 1500000000;
    junit_report::test_record failed;
    failed.c.name = "b#0";
    failed.c.outcome = case_outcome::failed;
    // One failed check gives the singular, `1 expectation failed`.
    failed.c.failed_checks = 1;
    failed.c.failure_blocks = {"x.c:1:f(): Failure\nValue of: 1 < 0"};
    junit_report::test_record skipped;
    skipped.c.name = "c";
    skipped.c.outcome = case_outcome::skipped;
    junit_report::test_record stopped;
    stopped.c.name = "d";
    // Counted under `errors` alone; type and message become attributes, and no failure element is
    // written.
    stopped.c.outcome = case_outcome::error;
    stopped.c.error_type = "timeout";
    stopped.c.error_message = "ran past the time limit of 2 s";
    EXPECT_EQ(junit_file_text("prog", 2000000000, {passed, failed, skipped, stopped}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites tests=\"4\" failures=\"1\" errors=\"1\" skipped=\"1\" time=\"2\">\n"
              "  <testsuite name=\"prog\" tests=\"4\" failures=\"1\" errors=\"1\" skipped=\"1\" "
              "time=\"2\">\n"
              "    <testcase name=\"a\" classname=\"prog\" time=\"1.5\"/>\n"
              "    <testcase name=\"b#0\" classname=\"prog\" time=\"0\">\n"
              "      <failure message=\"1 expectation failed\">x.c:1:f(): Failure\n"
              "Value of: 1 &lt; 0</failure>\n"
              "    </testcase>\n"
              "    <testcase name=\"c\" classname=\"prog\" time=\"0\">\n"
              "      <skipped/>\n"
              "    </testcase>\n"
              "    <testcase name=\"d\" classname=\"prog\" time=\"0\">\n"
              "      <error type=\"timeout\" message=\"ran past the time limit of 2 s\"/>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
}

} // namespace
