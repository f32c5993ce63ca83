// Whole reports of the fixtures of the checks without a tag, sequential and
// on one worker. Addresses differ from run to run: each one that is not a
// fixed one of the fixture's (0x1000, 0x2000, 0x10) reads <address>.
#include "test_t_support.hpp"

#include <regex>

using namespace test_t_support;

namespace {

std::string without_addresses(const std::string &text) {
    static const std::regex address("0x[0-9a-f]{5,}");
    return std::regex_replace(text, address, "<address>");
}

struct untagged_case {
    const char *fixture;
    std::vector<std::string> arguments;
    const char *expected_file;
};

void PrintTo(const untagged_case &c, std::ostream *os) {
    *os << c.fixture << " " << c.expected_file;
}

class untagged_report : public ::testing::TestWithParam<untagged_case> {};

TEST_P(untagged_report, matches_its_expected_file) {
    const untagged_case &c = GetParam();
    run_result r = run_fixture(c.fixture, c.arguments);
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(without_addresses(normalise(r.out)),
                          std::string("macros/expected/") + c.expected_file);
}

INSTANTIATE_TEST_SUITE_P(
    fixtures, untagged_report,
    ::testing::Values(
        untagged_case{"untagged_checks_c", {"-u"}, "untagged_checks_c.txt"},
        untagged_case{"untagged_checks_cpp", {"-u"}, "untagged_checks_cpp.txt"},
        untagged_case{
            "untagged_checks_cpp", {"-u", "-p", "1"}, "untagged_checks_cpp_one_worker.txt"},
        untagged_case{"table_tests", {"-u"}, "table_tests.txt"},
        untagged_case{"table_tests", {"-u", "-p", "1"}, "table_tests_one_worker.txt"},
        untagged_case{"table_tests", {"-u", "--filter=adds/1:words/*"}, "table_tests_filtered.txt"},
        untagged_case{"same_names", {"-u"}, "same_names.txt"}));

} // namespace
