// Whole reports of fixture programs, compared with their expected files.
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

// True when -u is anywhere among the arguments, as a whole argument. Without it the report is
// expected in colour, so the check for escape bytes is skipped for cases such as pass_line_forms,
// whose first run is coloured.
bool plain(const report_case &c) {
    for (const std::string &argument : c.arguments)
        if (argument == "-u")
            return true;
    return false;
}

class report : public ::testing::TestWithParam<report_case> {};

// Three checks that fail apart: the exit, standard error, and the whole text of standard output
// after normalise. None of them stops the body, so one run shows every difference.
TEST_P(report, matches_its_expected_file) {
    const report_case &c = GetParam();
    run_result r = run_fixture(c.fixture, c.arguments);
    // Failing tests do not change the exit status.
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(r.out), std::string("report/expected/") + c.expected_file);
    // The expected file alone would not catch an escape byte that had been recorded in it by
    // mistake, so plain reports are searched for one as well.
    if (plain(c)) {
        EXPECT_EQ(r.out.find('\033'), std::string::npos) << "an escape byte in a plain report";
    }
}

INSTANTIATE_TEST_SUITE_P(
    fixtures, report,
    ::testing::Values(report_case{"no_test_registered", {"-u"}, "no_test_registered.txt"},
                      report_case{"every_report_line", {"-u"}, "every_report_line_plain.txt"},
                      // The one colour report: every coloured marker of a sequential run.
                      report_case{"every_report_line", {}, "every_report_line_colour.txt"},
                      // <write> marks the start of each write to standard output.
                      report_case{"one_write_per_line", {"-u"}, "one_write_per_line.txt"},
                      report_case{"expect_continues_assert_returns",
                                  {"-u"},
                                  "expect_continues_assert_returns.txt"},
                      report_case{"skip_stops_body", {"-u"}, "skip_stops_body.txt"},
                      report_case{"values_evaluated_once", {"-u"}, "values_evaluated_once.txt"},
                      report_case{"run_twice", {"-u"}, "run_twice.txt"},
                      // A coloured run, then a plain one.
                      report_case{"pass_line_forms", {}, "pass_line_forms.txt"},
                      report_case{"two_files", {"-u"}, "two_files.txt"},
                      report_case{"null_string_values", {"-u"}, "null_string_values.txt"}));

// The search for FAILED TESTS is an ASSERT because status 0 proves something only if a test of the
// fixture did fail.
TEST(report, exits_with_status_0_although_tests_fail) {
    run_result r = run_fixture("every_report_line");
    ASSERT_NE(r.out.find("FAILED TESTS"), std::string::npos);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_status, 0);
}

// 32 is green and 31 is red. The reset comes before the space, so only the marker itself is
// coloured, not the description after it.
TEST(report, colour_report_marks_lines_with_escape_sequences) {
    run_result r = run_fixture("every_report_line");
    EXPECT_NE(r.out.find("\033[0;32m====== RUN\033[0m "), std::string::npos);
    EXPECT_NE(r.out.find("\033[0;31m===== FAIL\033[0m "), std::string::npos);
}

} // namespace
