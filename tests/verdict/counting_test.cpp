// Every expectation counts, for the test that owns the thread that made it:
// threads that a test body starts count for that test, and failures that no
// running test owns fail the run with a line of their own.
#include "test_t_support.hpp"

#include <regex>

using namespace test_t_support;

namespace {

const std::string lambda_pass = "---------- 1 test passed from operator() \n\n";

// The report without the 40,000 pass lines of the busy threads, which are
// counted instead.
std::string without_lambda_passes(const std::string &text) {
    std::string rest;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(lambda_pass, from)) != std::string::npos;
         from = at + lambda_pass.size())
        rest.append(text, from, at - from);
    return rest.append(text, from, std::string::npos);
}

std::string description(const std::string &name, int number) {
    return "TEST(" + name + "): test N\302\260 " + std::to_string(number) + "|";
}

std::string regex_escaped(const std::string &text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// The number on a test's FAIL or DONE line; -1 when there is none.
long count_on(const std::string &report, const std::string &line_start, const std::string &test) {
    std::smatch found;
    std::regex line(line_start + " ([0-9]+) tests (passed|failed) from " + regex_escaped(test));
    return std::regex_search(report, found, line) ? std::stol(found[1]) : -1;
}

struct test_counts {
    const char *name;
    int number;
    long failed; // -1: no FAIL line
    long passed;
};

constexpr test_counts counts_of_threads[] = {
    {"four_threads_pass_ten_thousand_times", 0, -1, 40000},
    {"std_thread_fails", 1, 1, 1},
    {"pthread_fails", 2, 1, 1},
    {"thread_of_a_thread_fails", 3, 1, 0},
    {"passes_on_its_own", 4, -1, 1},
};

class threads_of_a_test : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(threads_of_a_test, count_for_it_exactly) {
    run_result r = run_fixture("threads_count_for_their_test", GetParam());
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_EQ(count_of(r.out, lambda_pass), 40000u);
    for (const test_counts &c : counts_of_threads) {
        std::string test = description(c.name, c.number);
        EXPECT_EQ(count_on(r.out, "===== FAIL", test), c.failed) << test;
        EXPECT_EQ(count_on(r.out, "===== DONE", test), c.passed) << test;
    }
    EXPECT_EQ(count_of(r.out, "===== PASS 2 tests\n"), 1u) << r.out.substr(r.out.size() - 500);
    EXPECT_EQ(count_of(r.out, "\n3 FAILED TESTS \n"), 1u);
    EXPECT_EQ(r.out.find("outside any test"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(runs, threads_of_a_test,
                         ::testing::Values(std::vector<std::string>{"-u"},
                                           std::vector<std::string>{"-u", "-p", "2"},
                                           std::vector<std::string>{"-u", "-p", "3", "-o", "-r"}));

TEST(threads_of_a_test, make_the_whole_sequential_report) {
    run_result r = run_fixture("threads_count_for_their_test", {"-u"});
    EXPECT_MATCHES_GOLDEN(normalise(without_lambda_passes(r.out)),
                          "verdict/expected/threads_count_for_their_test.txt");
}

struct outside_case {
    std::vector<std::string> arguments;
    const char *end; // the report's last lines
    const char *failed_tests;
};

void PrintTo(const outside_case &c, std::ostream *os) {
    for (const std::string &argument : c.arguments)
        *os << argument << ' ';
}

class expectations_outside : public ::testing::TestWithParam<outside_case> {};

// One failure before the run, one of a thread left behind by the first test
// while the second runs (one worker, so that the tests run one at a time).
TEST_P(expectations_outside, fail_the_run_with_a_line_after_the_summary) {
    const outside_case &c = GetParam();
    run_result r = run_fixture("expectations_outside_any_test", c.arguments);
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    const std::string end = c.end;
    ASSERT_GE(r.out.size(), end.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end) << r.out;
    EXPECT_EQ(count_of(r.out, c.failed_tests), 1u) << r.out;
}

const char *const two_outside = "===== PASS 2 tests\n2 expectations failed outside any test\n";

INSTANTIATE_TEST_SUITE_P(
    runs, expectations_outside,
    ::testing::Values(
        // The thread's own test has ended: the failure counts for none, and
        // never for the test that runs meanwhile.
        outside_case{{"-u"}, two_outside, "===== PASS 2 tests\n"},
        outside_case{{"-u", "-p", "1"}, two_outside, "===== PASS 2 tests\n"},
        outside_case{{"-u", "-p", "1", "-o", "-r"}, two_outside, "===== PASS 2 tests\n"}));

TEST(expectations_outside, make_the_whole_sequential_report) {
    run_result r = run_fixture("expectations_outside_any_test", {"-u"});
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "verdict/expected/expectations_outside_any_test.txt");
    run_result coloured = run_fixture("expectations_outside_any_test");
    EXPECT_MATCHES_GOLDEN(normalise(coloured.out),
                          "verdict/expected/expectations_outside_any_test_colour.txt");
}

} // namespace
