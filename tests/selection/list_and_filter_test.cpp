// --list and --filter on a program, with the filter's environment variables,
// in sequential and parallel runs, and the values that are refused.
#include "test_t_support.hpp"

#include <algorithm>
#include <set>

using namespace test_t_support;

namespace {

// Builds the output expected of --list: each id ends with a newline, the last one too, and no ids
// give an empty string.
std::string lines(const std::vector<std::string> &ids) {
    std::string text;
    for (const std::string &id : ids)
        text += id + "\n";
    return text;
}

// The order is that of the registry, and positions count from 0. They return as the test numbers
// in the reports: twin#0 is number 2 and twin#1 is number 4. The number behind "#" counts only
// tests of the same name, so twin and the unnamed tests each start at #0.
const std::vector<std::string> all_ids = {"alpha",  "beta",    "twin#0", "#0",
                                          "twin#1", "gamma_1", "#1"};

TEST(list, prints_every_id_in_registry_order_and_runs_nothing) {
    run_result r = run_fixture("named_tests", {"--list"});
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.out, lines(all_ids));
    EXPECT_EQ(r.err, "");
}

// The filter has only negatives, so it starts from all seven ids and drops the two twins and the
// two unnamed tests.
TEST(list, prints_what_the_filter_selects) {
    run_result r = run_fixture("named_tests", {"-l", "-f=-twin*:#*"});
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.out, lines({"alpha", "beta", "gamma_1"}));
}

// The positives take twin#0, #0, twin#1 and #1. The negatives are "#1" and "gamma*", and since a
// pattern covers the whole id, "#1" does not remove twin#1. Three tests are left.
TEST(filter, runs_the_selected_tests_and_counts_them_in_header_and_summary) {
    run_result r = run_fixture("named_tests", {"-u", "--filter=twin*:#*-#1:gamma*"});
    EXPECT_TRUE(r.exited) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "selection/expected/filtered_run.txt");
}

// A single thread is asked for, so the order of the report can be compared with a fixed file. The
// NO_COLOR test in googletest_flags_test.cpp uses the same file.
TEST(filter, selects_the_same_tests_in_a_parallel_run) {
    run_result r = run_fixture("named_tests", {"-u", "-p", "1", "-r", "-f", "beta:gamma_1"});
    EXPECT_TRUE(r.exited) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "selection/expected/filtered_parallel_run.txt");
}

TEST(filter, hands_out_only_the_selected_tests_to_many_workers) {
    run_result r = run_fixture("named_tests", {"-u", "-p", "4", "-r", "-f", "alpha:twin*"});
    EXPECT_TRUE(r.exited) << r;
    // Four threads may start the tests in any order, so the lines are compared without regard to
    // it. A multiset rather than a set keeps duplicates, so a test handed out twice would make the
    // comparison fail.
    std::multiset<std::string> started;
    for (const std::string &line : lines_of(r.out)) {
        // rfind with position 0 tests only the start of the line. The prefix is 11 characters
        // long, hence the 11 in substr, and the text is cut before the thread number, which
        // differs from run to run.
        if (line.rfind("====== RUN ", 0) == 0)
            started.insert(line.substr(11, line.find(" on thread[") - 11));
    }
    // The two octal escapes are the UTF-8 bytes of the degree sign. The numbers 0, 2 and 4 are
    // places in the full registry, so filtering does not renumber the tests.
    EXPECT_EQ(started, (std::multiset<std::string>{"TEST(alpha): test N\302\260 0|",
                                                   "TEST(twin): test N\302\260 2|",
                                                   "TEST(twin): test N\302\260 4|"}));
    EXPECT_NE(r.out.find("========== 3 tests ran on 4 threads."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("===== PASS 3 tests\n"), std::string::npos) << r.out;
}

// One row: where the filter comes from, in words and variables, and the ids that --list then has
// to print.
struct source_case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<std::string> listed;
};

void PrintTo(const source_case &c, std::ostream *os) {
    for (const std::string &a : c.arguments)
        *os << a << ' ';
    for (const std::string &e : c.environment)
        *os << e << ' ';
}

class filter_source : public ::testing::TestWithParam<source_case> {};

// --list goes behind the words of the row, so the filter that won shows in the printed ids and no
// test has to run.
TEST_P(filter_source, option_wins_over_TEST_T_FILTER_which_wins_over_TESTBRIDGE_TEST_ONLY) {
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.push_back("--list");
    run_options options;
    options.environment = GetParam().environment;
    run_result r = run_fixture("named_tests", arguments, options);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.out, lines(GetParam().listed));
}

// The variables name different tests wherever two sources compete, so the printed id tells which
// source was used. "-*a*" drops alpha, beta and gamma_1, the ids with an "a", and leaves the twins
// and the unnamed tests.
INSTANTIATE_TEST_SUITE_P(
    sources, filter_source,
    ::testing::Values(
        source_case{{}, {"TEST_T_FILTER=alpha"}, {"alpha"}},
        source_case{{}, {"TESTBRIDGE_TEST_ONLY=beta"}, {"beta"}},
        source_case{{}, {"TEST_T_FILTER=alpha", "TESTBRIDGE_TEST_ONLY=beta"}, {"alpha"}},
        source_case{
            {"-f", "#*"}, {"TEST_T_FILTER=alpha", "TESTBRIDGE_TEST_ONLY=beta"}, {"#0", "#1"}},
        source_case{{"-f=beta"}, {"TESTBRIDGE_TEST_ONLY=alpha"}, {"beta"}},
        // An empty variable counts as not set.
        source_case{{}, {"TEST_T_FILTER=", "TESTBRIDGE_TEST_ONLY=beta"}, {"beta"}},
        // A filter that starts with "-" is written behind "=".
        source_case{{"-f=-*a*"}, {}, {"twin#0", "#0", "twin#1", "#1"}},
        source_case{{"--filter=-*a*"}, {}, {"twin#0", "#0", "twin#1", "#1"}},
        // The later of two options wins.
        source_case{{"-f", "alpha", "--filter", "beta"}, {}, {"beta"}}));

// The message is only the middle of the expected line: the test adds "test_t: " in front and "; no
// test runs" behind.
struct refusal_case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    const char *message;
};

// Borrows the printing of source_case through a temporary whose list of ids is empty, as that list
// is not printed.
void PrintTo(const refusal_case &c, std::ostream *os) {
    PrintTo(source_case{c.arguments, c.environment, {}}, os);
}

class refused : public ::testing::TestWithParam<refusal_case> {};

// Standard error is compared as a whole, so a second message would fail the test as well. Status 2
// sets a refused value apart from status 1, which a valid filter that matches nothing gives.
TEST_P(refused, with_one_line_on_standard_error_and_status_2_before_any_test) {
    run_options options;
    options.environment = GetParam().environment;
    run_result r = run_fixture("named_tests", GetParam().arguments, options);
    EXPECT_TRUE(r.exited && r.exit_status == 2) << r;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("test_t: ") + GetParam().message + "; no test runs\n");
}

// A shard index counts from 0, so with 3 shards the values 0 to 2 are valid and 3 is refused. The
// two shard variables are only accepted together. --gtest_filter takes its value behind "=" and
// never from the next word, unlike -f. A timeout can be above zero and still be refused:
// 0.0000000001 seconds is a tenth of a nanosecond.
INSTANTIATE_TEST_SUITE_P(
    values, refused,
    ::testing::Values(
        refusal_case{{"-f"}, {}, "-f needs a pattern"},
        refusal_case{{"-f="}, {}, "the filter \"\" has an empty pattern"},
        refusal_case{{"-f", ""}, {}, "the filter \"\" has an empty pattern"},
        refusal_case{{"-f", "a::b"}, {}, "the filter \"a::b\" has an empty pattern"},
        refusal_case{{"-l", "--filter=-"}, {}, "the filter \"-\" has an empty pattern"},
        refusal_case{{}, {"TEST_T_FILTER=alpha:"}, "the filter \"alpha:\" has an empty pattern"},
        refusal_case{{}, {"TESTBRIDGE_TEST_ONLY=b-"}, "the filter \"b-\" has an empty pattern"},
        refusal_case{{"-j"}, {}, "-j needs the name of a file"},
        refusal_case{{"--junit="}, {}, "--junit needs the name of a file"},
        refusal_case{{},
                     {"TEST_TOTAL_SHARDS=3", "TEST_SHARD_INDEX=3"},
                     "TEST_SHARD_INDEX=3 is not a shard index below 3"},
        refusal_case{{},
                     {"TEST_TOTAL_SHARDS=3", "TEST_SHARD_INDEX=-1"},
                     "TEST_SHARD_INDEX=-1 is not a shard index below 3"},
        refusal_case{{},
                     {"TEST_TOTAL_SHARDS=two", "TEST_SHARD_INDEX=0"},
                     "TEST_TOTAL_SHARDS=two is not a count of shards"},
        refusal_case{{},
                     {"TEST_TOTAL_SHARDS=0", "TEST_SHARD_INDEX=0"},
                     "TEST_TOTAL_SHARDS=0 is not a count of shards"},
        refusal_case{
            {}, {"TEST_SHARD_INDEX=0"}, "TEST_SHARD_INDEX is set without TEST_TOTAL_SHARDS"},
        refusal_case{
            {}, {"TEST_TOTAL_SHARDS=2"}, "TEST_TOTAL_SHARDS is set without TEST_SHARD_INDEX"},
        refusal_case{{}, {"TEST_T_TIMEOUT=soon"}, "TEST_T_TIMEOUT=soon is not a number of seconds"},
        refusal_case{{}, {"TEST_T_TIMEOUT=-3"}, "TEST_T_TIMEOUT=-3 is not a number of seconds"},
        // A value never comes from a next word that begins with "-".
        refusal_case{{"-f", "-u"},
                     {},
                     "-f needs a pattern, and the next word \"-u\" begins with \"-\" (write "
                     "-f=-u for a pattern that begins with \"-\")"},
        refusal_case{{"--filter", "-alpha", "-u"},
                     {},
                     "--filter needs a pattern, and the next word \"-alpha\" begins with \"-\" "
                     "(write --filter=-alpha for a pattern that begins with \"-\")"},
        refusal_case{{"-j", "-u"},
                     {},
                     "-j needs the name of a file, and the next word \"-u\" begins with \"-\" "
                     "(write -j=-u for the name of a file that begins with \"-\")"},
        refusal_case{{"--junit", "--list"},
                     {},
                     "--junit needs the name of a file, and the next word \"--list\" begins "
                     "with \"-\" (write --junit=--list for the name of a file that begins with "
                     "\"-\")"},
        // The first refusal is the one named.
        refusal_case{{"--filter", "-j", "-l"},
                     {},
                     "--filter needs a pattern, and the next word \"-j\" begins with \"-\" "
                     "(write --filter=-j for a pattern that begins with \"-\")"},
        refusal_case{{"-u", "--junit"}, {}, "--junit needs the name of a file"},
        // GoogleTest's flags and variables.
        refusal_case{
            {"--gtest_filter"}, {}, "--gtest_filter needs a pattern: write --gtest_filter=VALUE"},
        refusal_case{{"--gtest_filter", "Stack.*"},
                     {},
                     "--gtest_filter needs a pattern: write --gtest_filter=VALUE"},
        refusal_case{
            {"--gtest_filter=Stack.*:"}, {}, "the filter \"Stack.*:\" has an empty pattern"},
        refusal_case{
            {"--gtest_color=maybe"}, {}, "--gtest_color=maybe: the colour is yes, no or auto"},
        refusal_case{
            {}, {"GTEST_COLOR=sometimes"}, "GTEST_COLOR=sometimes: the colour is yes, no or auto"},
        refusal_case{{"--gtest_output=json:out.json"},
                     {},
                     "--gtest_output=json:out.json: the only output is xml (xml or xml:PATH)"},
        refusal_case{{},
                     {"GTEST_OUTPUT=json"},
                     "GTEST_OUTPUT=json: the only output is xml (xml or xml:PATH)"},
        refusal_case{
            {}, {"TEST_T_TIMEOUT=1e-300"}, "TEST_T_TIMEOUT=1e-300 is not a number of seconds"},
        refusal_case{{},
                     {"TEST_T_TIMEOUT=0.0000000001"},
                     "TEST_T_TIMEOUT=0.0000000001 is not a number of seconds"}));

// The filter is well formed, so the status is 1 and not 2. Listing is held to the same rule as
// running: an empty selection is reported as an error instead of printing an empty list with
// status 0.
TEST(filter, that_matches_nothing_says_so_and_runs_nothing) {
    for (const char *option : {"-u", "-l"}) {
        run_result r = run_fixture("named_tests", {option, "-f", "nothing*-alpha"});
        EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "test_t: no test matches the filter \"nothing*-alpha\"; no test runs\n");
    }
}

} // namespace
