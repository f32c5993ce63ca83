// The command line as a user meets it: the help text, the invalid-argument
// paths and the time unit of the report.
#include "test_t_support.hpp"

#include <algorithm>
#include <regex>

using namespace test_t_support;

namespace {

void PrintTo(const std::vector<std::string> &arguments, std::ostream *os) {
    for (const std::string &argument : arguments)
        *os << (argument.empty() ? "''" : argument) << ' ';
}

bool starts_with(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(help, is_printed_before_the_full_run) {
    run_result r = run_fixture("no_test_registered", {"-h"});
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "report/expected/help_then_run.txt");
}

class invalid_argument : public ::testing::TestWithParam<std::vector<std::string>> {};

// A usage error ends the program with status 2, so that a run that ran
// nothing never reads as a pass.
TEST_P(invalid_argument, prints_help_and_stops_with_status_2_before_any_test) {
    run_result r = run_fixture("every_report_line", GetParam());
    EXPECT_TRUE(r.exited && r.exit_status == 2) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(r.out, "report/expected/help_then_invalid_argument.txt");
}

INSTANTIATE_TEST_SUITE_P(
    paths, invalid_argument,
    ::testing::Values(std::vector<std::string>{"-p"}, std::vector<std::string>{"-p", "-o"},
                      std::vector<std::string>{"-p", "0"}, std::vector<std::string>{"-p", "abc"},
                      std::vector<std::string>{"-p=0"}, std::vector<std::string>{"-p="},
                      std::vector<std::string>{"-w", "0"}, std::vector<std::string>{"-w"},
                      std::vector<std::string>{"-w", "-1"},
                      std::vector<std::string>{"-p", "99999999999999999999"},
                      std::vector<std::string>{"-p99999999999999999999"},
                      std::vector<std::string>{"--width=99999999999999999999"},
                      // An invalid option anywhere stops the run, after parsing all.
                      std::vector<std::string>{"-u", "-w", "0", "-t", "s"}));

struct unit_case {
    std::vector<std::string> arguments;
    const char *unit; // "s", "ms" or "ns"
    bool help_printed;
};

void PrintTo(const unit_case &c, std::ostream *os) {
    PrintTo(c.arguments, os);
}

class time_unit : public ::testing::TestWithParam<unit_case> {};

// every_report_line has five tests: five DONE lines and the total line.
constexpr std::ptrdiff_t times_in_report = 6;

TEST_P(time_unit, every_time_of_the_report_is_in_that_unit) {
    const unit_case &c = GetParam();
    run_result r = run_fixture("every_report_line", c.arguments);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(starts_with(r.out, "usage: "), c.help_printed);
    // "%lf" gives six decimals for seconds and milliseconds; nanoseconds are
    // a whole number.
    std::string number = std::string(c.unit) == "ns" ? "-?[0-9]+" : "-?[0-9]+\\.[0-9]{6}";
    std::regex in_unit("\\(" + number + " " + c.unit + "( total)?\\)");
    std::regex any_time(R"(\([^()]* (s|ms|ns)( total)?\))");
    // The help text has parentheses of its own; only the report counts.
    std::string report = r.out.substr(std::min(r.out.find(" Running "), r.out.size()));
    auto count = [&](const std::regex &pattern) {
        return std::distance(std::sregex_iterator(report.begin(), report.end(), pattern),
                             std::sregex_iterator());
    };
    EXPECT_EQ(count(in_unit), times_in_report) << report;
    EXPECT_EQ(count(any_time), times_in_report) << report;
}

INSTANTIATE_TEST_SUITE_P(
    arguments, time_unit,
    ::testing::Values(unit_case{{}, "ms", false}, unit_case{{"-t", "s"}, "s", false},
                      unit_case{{"--time=second"}, "s", false}, unit_case{{"-t=sec"}, "s", false},
                      unit_case{{"--time=n"}, "ns", false},
                      unit_case{{"-t", "nanosecond"}, "ns", false},
                      // "=" at the end of the word carries no text: the next
                      // argument is the value.
                      unit_case{{"-t=", "ns"}, "ns", false}, unit_case{{"-t", "ms"}, "ms", false},
                      unit_case{{"-t", "x"}, "ms", false},
                      // Only a lower-case first letter counts.
                      unit_case{{"-t", "S"}, "ms", false}, unit_case{{"-t", "N"}, "ms", false},
                      unit_case{{"-t", ""}, "ms", false},
                      // Without "=" the word itself never carries the unit.
                      unit_case{{"-tns"}, "ms", true}, unit_case{{"-tns", "x"}, "ms", false},
                      unit_case{{"-t"}, "ms", true},
                      // A missing text prints the help and the run goes on.
                      unit_case{{"-s", "-o"}, "ms", true}, unit_case{{"-t", "-u"}, "ms", true},
                      // The later value wins.
                      unit_case{{"-t", "s", "--time=ns"}, "ns", false}));

} // namespace
