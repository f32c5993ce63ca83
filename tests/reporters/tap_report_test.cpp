// --format=tap: the TAP stream alone on standard output, the text report on
// standard error, the same verdicts from every runner, and a stream that
// prove accepts.
#include "test_t_support.hpp"

#include <cstdlib>
#include <regex>

using namespace test_t_support;

namespace {

TEST(tap_report, writes_the_plan_verdicts_skips_and_failures_as_yaml) {
    run_result r = run_fixture("junit_mixed_verdicts", {"--format=tap"});
    EXPECT_MATCHES_GOLDEN(r.out, "reporters/expected/mixed_verdicts.tap");
    // The text report is on standard error, whole.
    EXPECT_NE(r.err.find(" 6 tests ran. ("), std::string::npos) << r;
}

TEST(tap_report, the_text_word_is_the_text_report) {
    run_result tap = run_fixture("junit_mixed_verdicts", {"--format", "text", "-u"});
    run_result plain = run_fixture("junit_mixed_verdicts", {"-u"});
    EXPECT_EQ(normalise(tap.out), normalise(plain.out));
}

TEST(tap_report, refuses_a_format_it_does_not_know) {
    run_result r = run_fixture("junit_mixed_verdicts", {"--format=xml"});
    EXPECT_EQ(r.exit_status, 2) << r;
    EXPECT_NE(r.err.find("--format takes text or tap, not \"xml\""), std::string::npos) << r;
}

// In a parallel run the tests end in any order: the numbers follow the
// order of the ends, the plan and the verdicts stay.
class tap_runners : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(tap_runners, give_each_test_one_line_numbered_in_order) {
    std::vector<std::string> arguments = GetParam();
    arguments.push_back("--format=tap");
    run_result r = run_fixture("junit_mixed_verdicts", arguments);
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 2u) << r;
    EXPECT_EQ(lines[0], "TAP version 13");
    EXPECT_EQ(lines[1], "1..6");
    std::regex verdict("(not )?ok ([0-9]+) - (.*)");
    std::size_t number = 0;
    std::size_t failed = 0;
    for (const std::string &line : lines) {
        std::smatch m;
        if (!std::regex_match(line, m, verdict))
            continue;
        EXPECT_EQ(std::stoul(m[2]), ++number) << line;
        failed += m[1].matched ? 1 : 0;
    }
    EXPECT_EQ(number, 6u);
    EXPECT_EQ(failed, 2u);
    EXPECT_EQ(count_of(r.out, "# SKIP not on this machine"), 1u);
}

TEST_P(tap_runners, are_read_by_prove) {
    if (std::system("prove --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "prove is not installed";
    std::string command = "prove -e '' " + fixture_path("junit_mixed_verdicts") + " ::";
    for (const std::string &argument : GetParam())
        command += " " + argument;
    run_result r = run_program("/bin/sh", {"-c", command + " --format=tap 2>/dev/null"});
    // A parallel run numbers the tests as they end: which numbers fail varies.
    EXPECT_NE(r.out.find("(Wstat: 0 Tests: 6 Failed: 2)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Files=1, Tests=6,"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(runs, tap_runners,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"-p", "3"},
                                           std::vector<std::string>{"-p", "2", "-o", "-r"}));

} // namespace
