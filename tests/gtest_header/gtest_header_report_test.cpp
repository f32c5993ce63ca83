// Whole reports of the death-test fixtures and of the GoogleTest-style files
// built against test_t_gtest.h: sequentially against expected files, and on
// four workers with the same blocks per test and the same verdicts.
#include "../is_good/report_blocks.hpp"
#include "test_t_support.hpp"

#include <map>
#include <set>

using namespace test_t_support;

namespace {

struct fixture_case {
    const char *fixture;
    std::vector<std::string> arguments;
    const char *expected_file;
};

void PrintTo(const fixture_case &c, std::ostream *os) {
    *os << c.expected_file;
}

class gtest_header_report : public ::testing::TestWithParam<fixture_case> {};

std::vector<std::string> with(std::vector<std::string> arguments,
                              std::initializer_list<const char *> more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The tests that the summary lists under "<marker>N tests, listed below:".
std::set<std::string> listed_after(const std::vector<std::string> &lines,
                                   const std::string &marker) {
    const std::string heading_end = " tests, listed below:";
    std::set<std::string> listed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        if (l.rfind(marker, 0) != 0 || l.size() < heading_end.size() ||
            l.compare(l.size() - heading_end.size(), heading_end.size(), heading_end) != 0)
            continue;
        for (std::size_t k = i + 1; k < lines.size() && lines[k].rfind(marker, 0) == 0; ++k)
            listed.insert(lines[k].substr(marker.size()));
        break;
    }
    return listed;
}

TEST_P(gtest_header_report, matches_its_expected_file) {
    const fixture_case &c = GetParam();
    run_result r = run_fixture(c.fixture, with(c.arguments, {"-u"}));
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(r.out),
                          std::string("gtest_header/expected/") + c.expected_file);
}

// Four workers run the same tests with the same blocks: each test's lines are
// those of the sequential run, and the summary names the same failed tests.
TEST_P(gtest_header_report, four_workers_give_the_same_blocks) {
    const fixture_case &c = GetParam();
    run_result sequential = run_fixture(c.fixture, with(c.arguments, {"-u"}));
    run_result parallel = run_fixture(c.fixture, with(c.arguments, {"-u", "-p", "4", "-o"}));
    ASSERT_TRUE(parallel.exited && parallel.exit_status == 0) << parallel;
    EXPECT_EQ(parallel.err, "");
    std::map<std::string, std::vector<std::string>> body_of;
    for (const auto &segment : report_blocks::sequential_segments(normalise(sequential.out)))
        body_of[segment.description] = segment.body;
    std::vector<std::string> stray;
    auto merged = report_blocks::split_merged(normalise(parallel.out), stray);
    EXPECT_TRUE(stray.empty()) << parallel.out;
    std::set<std::string> ran;
    for (const auto &block : merged.workers) {
        for (const auto &test : block.tests) {
            SCOPED_TRACE(test.description);
            EXPECT_TRUE(ran.insert(test.description).second);
            EXPECT_EQ(test.body, body_of[test.description]);
        }
    }
    std::set<std::string> expected_ran;
    for (const auto &entry : body_of)
        expected_ran.insert(entry.first);
    EXPECT_EQ(ran, expected_ran);
    std::vector<std::string> sequential_lines = lines_of(sequential.out);
    for (const char *heading : {"===== FAIL", "===== DISABLED"}) {
        std::string marker = std::string(heading) + " ";
        EXPECT_EQ(listed_after(merged.main_log, marker), listed_after(sequential_lines, marker))
            << heading;
    }
}

INSTANTIATE_TEST_SUITE_P(fixtures, gtest_header_report,
                         ::testing::Values(fixture_case{
                             "death_tests_in_c", {}, "death_tests_in_c.txt"}));

} // namespace
