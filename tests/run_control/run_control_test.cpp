// Run control: fail fast, brief reports, rounds, shuffled order and timings,
// variables; without them the report is the whole one.
#include "test_t_support.hpp"

#include <algorithm>
#include <fstream>

using namespace test_t_support;

namespace {

// Each call is a new run of the same fixture program, so no state passes from one run to the next
// except through a file that the environment names.
run_result run_with(const std::vector<std::string> &arguments,
                    const std::vector<std::string> &environment = {}) {
    run_options options;
    options.environment = environment;
    return run_fixture("five_tests", arguments, options);
}

// The filter names five of the fixture's six tests, separated by colons, and leaves out
// odd_rounds_fail. Among these five, third is the one that fails, which is why runs with this list
// are expected to end with status 1.
const std::vector<std::string> first_five = {"-u", "-f", "first:second:third:fourth:fifth"};

// Takes the first list by value and appends to that copy, so shared constants such as first_five
// stay as they are. The added words come after the base ones.
std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string> &more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// One way to ask for a behaviour: words on the command line, environment entries, or both when the
// case is about which of them wins. In the instantiated suites the name becomes part of the test's
// name, so there it must be unique within its suite and hold only letters, digits and underscores.
struct option_case {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

// GoogleTest finds this overload through the type's namespace and prints the short name instead of
// the bytes of the struct.
void PrintTo(const option_case &c, std::ostream *os) {
    *os << c.name;
}

class fail_fast : public ::testing::TestWithParam<option_case> {};

// Every spelling is compared with the same golden file, so a spelling that changed anything in the
// normalised report would fail here.
TEST_P(fail_fast, stops_after_the_first_failed_test_and_names_the_rest) {
    run_result r = run_with(with(first_five, GetParam().arguments), GetParam().environment);
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "run_control/expected/fail_fast.txt");
}

INSTANTIATE_TEST_SUITE_P(
    spellings, fail_fast,
    ::testing::Values(option_case{"word", {"--fail-fast"}, {}},
                      option_case{"googletest_word", {"--gtest_fail_fast"}, {}},
                      option_case{"googletest_word_true", {"--gtest_fail_fast=1"}, {}},
                      option_case{"environment", {}, {"TEST_T_FAIL_FAST=1"}},
                      option_case{"googletest_environment", {}, {"GTEST_FAIL_FAST=1"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Each case must give the report of a run without the option. An empty variable counts as off, a
// word on the command line beats the variable, and TEST_T_FAIL_FAST beats GTEST_FAIL_FAST when
// both are set.
TEST(fail_fast_off, runs_every_test_as_without_the_option) {
    run_result plain = run_with(first_five);
    for (const option_case &off :
         {option_case{"googletest_word_false", {"--gtest_fail_fast=0"}, {}},
          option_case{"environment_zero", {}, {"TEST_T_FAIL_FAST=0"}},
          option_case{"environment_empty", {}, {"TEST_T_FAIL_FAST="}},
          option_case{"word_wins", {"--gtest_fail_fast=0"}, {"TEST_T_FAIL_FAST=1"}},
          option_case{"own_variable_wins", {}, {"TEST_T_FAIL_FAST=0", "GTEST_FAIL_FAST=1"}}}) {
        run_result r = run_with(with(first_five, off.arguments), off.environment);
        EXPECT_EQ(normalise(r.out), normalise(plain.out)) << off.name;
        // The status is still 1, because third fails whether or not the run goes on after it.
        EXPECT_EQ(r.exit_status, 1) << off.name;
    }
    // Comparing the runs with each other would not notice if all of them stopped early, so the
    // plain run must show its five starts.
    EXPECT_EQ(count_of(plain.out, "====== RUN "), 5u) << plain;
}

// A value other than 1 or 0 is refused with the usage status 2, which sets it apart from the 1 of
// a failed test, and the message repeats the entry as it was given.
TEST(fail_fast_refused, when_the_environment_is_neither_one_nor_zero) {
    run_result r = run_with(first_five, {"TEST_T_FAIL_FAST=yes"});
    EXPECT_TRUE(r.exited && r.exit_status == 2) << r;
    EXPECT_NE(r.err.find("TEST_T_FAIL_FAST=yes is neither 1 nor 0"), std::string::npos) << r;
}

TEST(fail_fast_parallel, starts_no_test_after_the_failure_and_counts_what_ran) {
    // One worker: the order is the plan's, so what did not run is known.
    run_result r = run_with(with(first_five, {"--fail-fast", "-p", "1", "-r"}));
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "run_control/expected/fail_fast_parallel.txt");
}

// With four workers, other tests may already be under way when third fails, so which ones run
// varies and no golden file fits. What holds in any order is that each name appears once, either
// as started or as not run: a sum of 0 is a lost test, a sum of 2 one reported twice.
TEST(fail_fast_parallel, on_many_workers_runs_each_test_once_or_names_it) {
    run_result r = run_with(with(first_five, {"--fail-fast", "-p", "4", "-r"}));
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    for (const char *name : {"first", "second", "third", "fourth", "fifth"}) {
        std::size_t ran = count_of(r.out, std::string("====== RUN TEST(") + name + ")");
        std::size_t not_run = count_of(r.out, std::string("===== NOT RUN TEST(") + name + ")");
        EXPECT_EQ(ran + not_run, 1u) << name << "\n" << r.out;
    }
}

} // namespace

namespace {

// Brief: only the failed tests' lines (start, blocks, own output, verdict)
// and the summary; a passing run writes its summary alone.
class brief : public ::testing::TestWithParam<option_case> {};

// The spellings share one golden file. Among them, --brief must win over TEST_T_BRIEF=0.
TEST_P(brief, keeps_the_failed_test_and_the_summary) {
    run_result r = run_with(with(first_five, GetParam().arguments), GetParam().environment);
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "run_control/expected/brief.txt");
}

INSTANTIATE_TEST_SUITE_P(
    spellings, brief,
    ::testing::Values(option_case{"word", {"--brief"}, {}},
                      option_case{"googletest_word", {"--gtest_brief"}, {}},
                      option_case{"googletest_word_true", {"--gtest_brief=1"}, {}},
                      option_case{"environment", {}, {"TEST_T_BRIEF=1"}},
                      option_case{"googletest_environment", {}, {"GTEST_BRIEF=1"}},
                      option_case{"word_wins", {"--brief"}, {"TEST_T_BRIEF=0"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Mirrors the fail-fast cases: 0 switches the option off, and TEST_T_BRIEF=0 beats GTEST_BRIEF=1.
TEST(brief_off, writes_the_whole_report) {
    run_result plain = run_with(first_five);
    for (const option_case &off :
         {option_case{"googletest_word_false", {"--gtest_brief=0"}, {}},
          option_case{"environment_zero", {}, {"TEST_T_BRIEF=0"}},
          option_case{"own_variable_wins", {}, {"TEST_T_BRIEF=0", "GTEST_BRIEF=1"}}}) {
        run_result r = run_with(with(first_five, off.arguments), off.environment);
        EXPECT_EQ(normalise(r.out), normalise(plain.out)) << off.name;
    }
    // Makes sure that the whole report does carry the output of a passing test; otherwise its
    // absence from the brief parallel report further down would prove nothing.
    EXPECT_NE(plain.out.find("second says hello"), std::string::npos) << plain;
}

// Compares the whole of standard output, so one more line of any kind fails. The filter leaves out
// third, hence status 0.
TEST(brief_run, that_passes_writes_its_summary_only) {
    run_result r = run_with({"-u", "--brief", "-f", "first:second"});
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(normalise(r.out), "========== 2 tests ran. (<T> ms total)\n"
                                "===== PASS 2 tests\n");
}

TEST(brief_run, in_parallel_keeps_the_failed_test_and_the_summary) {
    // The first pass gives -r twice, the second gives -r and -o together; the brief report must
    // meet the same checks in both.
    for (const char *ordered : {"-r", "-o"}) {
        run_result r = run_with(with(first_five, {"--brief", "-p", "3", "-r", ordered}));
        EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
        std::string out = normalise(r.out);
        // Only the failed test may keep its start line, so five tests on three threads still show
        // a single RUN.
        EXPECT_EQ(count_of(out, "====== RUN "), 1u) << out;
        // The text holds the line number of the failure in the fixture's source, so moving that
        // line in five_tests.c means changing it here.
        EXPECT_NE(out.find("five_tests.c:15:TEST_third____2(): Failure"), std::string::npos) << out;
        EXPECT_NE(out.find("========== 5 tests ran on 3 threads."), std::string::npos) << out;
        EXPECT_EQ(out.find("thread[0] ========"), std::string::npos) << out;
        EXPECT_EQ(out.find("second says hello"), std::string::npos) << out;
    }
}

TEST(brief_run, with_fail_fast_names_the_tests_that_did_not_run) {
    run_result r = run_with(with(first_five, {"--brief", "--fail-fast"}));
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "run_control/expected/brief_fail_fast.txt");
}

} // namespace

namespace {

// Rounds: each reported as a run; a test that failed in some rounds and
// passed in others is named at the end; one that failed in every round is
// not flaky.
const std::vector<std::string> three_tests = {"-u", "-f", "second:third:odd_rounds_fail"};

// Runs over three_tests cover the three outcomes of repeated rounds: second passes, third fails in
// every round, and odd_rounds_fail fails in some of them only.
class rounds : public ::testing::TestWithParam<option_case> {};

TEST_P(rounds, report_each_round_and_name_the_flaky_test) {
    run_result r = run_with(with(three_tests, GetParam().arguments), GetParam().environment);
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "run_control/expected/three_rounds.txt");
}

// The last case sets 3 on the command line against 5 in the environment; the shared golden file of
// three rounds shows that the command line wins.
INSTANTIATE_TEST_SUITE_P(
    spellings, rounds,
    ::testing::Values(option_case{"googletest_word", {"--gtest_repeat=3"}, {}},
                      option_case{"environment", {}, {"TEST_T_REPEAT=3"}},
                      option_case{"word_wins", {"--gtest_repeat=3"}, {"TEST_T_REPEAT=5"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(rounds_in_parallel, stay_parallel_in_every_round) {
    run_result r = run_with(with(three_tests, {"--gtest_repeat=4", "-p", "2", "-r"}));
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    // One summary line per round, each naming two threads: a round that fell back to a sequential
    // run would lower the count below four.
    EXPECT_EQ(count_of(r.out, "========== 3 tests ran on 2 threads."), 4u) << r.out;
    // The two escaped bytes are the degree sign in UTF-8. The space after them is needed to end
    // the second escape, since a hexadecimal escape takes in every hex digit that follows it.
    EXPECT_NE(r.out.find("flaky: TEST(odd_rounds_fail): test N\xc2\xb0 5|: failed 2 of 4 rounds\n"),
              std::string::npos)
        << r.out;
    // Two tests fail during these rounds, but third fails in all four, so a second flaky line
    // would mean that it was named by mistake.
    EXPECT_EQ(count_of(r.out, "flaky:"), 1u) << r.out;
}

// A count of 1 is valid and must leave no trace in the report, neither a round's heading nor a
// flaky line.
TEST(one_round, is_the_run_without_rounds) {
    run_result plain = run_with(three_tests);
    for (const option_case &one : {option_case{"googletest_word", {"--gtest_repeat=1"}, {}},
                                   option_case{"environment", {}, {"TEST_T_REPEAT=1"}}}) {
        run_result r = run_with(with(three_tests, one.arguments), one.environment);
        EXPECT_EQ(normalise(r.out), normalise(plain.out)) << one.name;
    }
}

// Besides status 2, standard output must be empty: the count is refused before any of the report
// is written. The word without "=" and a value is refused as well.
TEST(rounds_refused, unless_a_count_from_one) {
    for (const option_case &bad : {option_case{"zero", {"--gtest_repeat=0"}, {}},
                                   option_case{"negative", {"--gtest_repeat=-1"}, {}},
                                   option_case{"word", {"--gtest_repeat=many"}, {}},
                                   option_case{"no_value", {"--gtest_repeat"}, {}},
                                   option_case{"environment_zero", {}, {"TEST_T_REPEAT=0"}},
                                   option_case{"environment_word", {}, {"TEST_T_REPEAT=x"}}}) {
        run_result r = run_with(with(three_tests, bad.arguments), bad.environment);
        EXPECT_TRUE(r.exited && r.exit_status == 2) << bad.name << r;
        EXPECT_EQ(r.out, "") << bad.name;
    }
}

} // namespace

namespace {

// Shuffle: the plan in an order that the seed printed first decides.
std::vector<std::string> started_tests(const std::string &out) {
    // Gives the names in the order of their start lines. The prefix "====== RUN TEST(" is 16
    // characters long and must stand at the beginning of the line; the name runs from there to the
    // first ")". In "====== RUN TEST(first)" that bracket is at 21, so 5 characters are taken.
    std::vector<std::string> started;
    for (const std::string &line : lines_of(out)) {
        if (line.rfind("====== RUN TEST(", 0) == 0)
            started.push_back(line.substr(16, line.find(')') - 16));
    }
    return started;
}

class shuffled : public ::testing::TestWithParam<option_case> {};

// There is no filter here, so the plan is the fixture's six tests. The golden file fixes the order
// that seed 7 gives: a change to how the seed is turned into an order shows up here, even if the
// new order is just as good.
TEST_P(shuffled, runs_the_plan_in_the_order_of_the_seed) {
    run_result r = run_with(with({"-u"}, GetParam().arguments), GetParam().environment);
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "run_control/expected/shuffled_seed_7.txt");
}

// The last case sets the environment against the words on both points, the switch and the seed;
// the order of seed 7 must come out, not that of 9.
INSTANTIATE_TEST_SUITE_P(
    spellings, shuffled,
    ::testing::Values(
        option_case{"googletest_words", {"--gtest_shuffle", "--gtest_random_seed=7"}, {}},
        option_case{"googletest_word_true", {"--gtest_shuffle=1", "--gtest_random_seed=7"}, {}},
        option_case{"environment", {}, {"TEST_T_SHUFFLE=1", "TEST_T_RANDOM_SEED=7"}},
        option_case{"googletest_environment", {}, {"GTEST_SHUFFLE=1", "TEST_T_RANDOM_SEED=7"}},
        option_case{"words_win",
                    {"--gtest_shuffle", "--gtest_random_seed=7"},
                    {"TEST_T_SHUFFLE=0", "TEST_T_RANDOM_SEED=9"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(shuffle_without_seed, prints_one_that_gives_the_same_order_again) {
    run_result first = run_with({"-u", "--gtest_shuffle"});
    std::vector<std::string> lines = lines_of(first.out);
    ASSERT_FALSE(lines.empty()) << first;
    const std::string prefix = "========== Shuffled with seed ";
    ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << first.out;
    // Takes what stands between the prefix and the final full stop: from "seed 7." the result is
    // "7". The extra 1 in the length drops that full stop, which would otherwise make the seed
    // invalid for the second run.
    std::string seed = lines[0].substr(prefix.size(), lines[0].size() - prefix.size() - 1);
    run_result again = run_with({"-u", "--gtest_shuffle", "--gtest_random_seed=" + seed});
    EXPECT_EQ(normalise(again.out), normalise(first.out));
    std::vector<std::string> order = started_tests(first.out);
    // The seed is different from run to run, so the order cannot be expected here. Sorting leaves
    // the check that the shuffle neither lost a test nor ran one twice.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"fifth", "first", "fourth", "odd_rounds_fail",
                                               "second", "third"}));
}

// With a single worker the tests start in the order in which they are handed out, so the two lists
// can be compared. The names alone are compared, not the whole reports.
TEST(shuffle_in_parallel, hands_out_the_same_order) {
    run_result sequential = run_with({"-u", "--gtest_shuffle", "--gtest_random_seed=7"});
    run_result parallel = run_with({"-u", "--gtest_shuffle", "--gtest_random_seed=7", "-p", "1"});
    EXPECT_EQ(started_tests(parallel.out), started_tests(sequential.out)) << parallel.out;
    EXPECT_EQ(lines_of(parallel.out)[0], "========== Shuffled with seed 7.") << parallel.out;
}

// A seed without the switch does not shuffle, so it must leave the report as it is.
TEST(shuffle_off, is_the_run_without_it) {
    run_result plain = run_with({"-u"});
    for (const option_case &off : {option_case{"googletest_word_false", {"--gtest_shuffle=0"}, {}},
                                   option_case{"environment_zero", {}, {"TEST_T_SHUFFLE=0"}},
                                   option_case{"seed_alone", {"--gtest_random_seed=7"}, {}}}) {
        run_result r = run_with(with({"-u"}, off.arguments), off.environment);
        EXPECT_EQ(normalise(r.out), normalise(plain.out)) << off.name;
    }
}

// The refused seeds are a word, a negative number and a fraction, the last one through the
// environment. As with the rounds, nothing may reach standard output before the refusal.
TEST(shuffle_refused, with_a_seed_that_is_not_a_whole_number_or_a_bad_switch) {
    for (const option_case &bad :
         {option_case{"seed_word", {"--gtest_shuffle", "--gtest_random_seed=x"}, {}},
          option_case{"seed_negative", {"--gtest_shuffle", "--gtest_random_seed=-3"}, {}},
          option_case{"seed_environment", {"--gtest_shuffle"}, {"TEST_T_RANDOM_SEED=1.5"}},
          option_case{"switch_environment", {}, {"TEST_T_SHUFFLE=yes"}}}) {
        run_result r = run_with(with({"-u"}, bad.arguments), bad.environment);
        EXPECT_TRUE(r.exited && r.exit_status == 2) << bad.name << r;
        EXPECT_EQ(r.out, "") << bad.name;
    }
}

} // namespace

namespace {

// Timings: a run writes each test's time; a later parallel run hands out
// the longest first, the tests the file does not name after them in order.
TEST(timings, are_written_one_line_per_test_by_id) {
    temporary_directory directory;
    std::string file = directory.path() + "/timings";
    run_result r = run_with({"-u"}, {"TEST_T_TIMINGS=" + file});
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    std::vector<std::string> ids;
    for (const std::string &line : lines_of(read_file(file))) {
        // Each line is the test's id, a tab, and a time made of digits only, so a sign, a decimal
        // point or a unit after the tab fails the check.
        std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(line.find_first_not_of("0123456789", tab + 1), std::string::npos) << line;
        ids.push_back(line.substr(0, tab));
    }
    // The ids are compared as read, without sorting them first: the file itself must be in the
    // order of the ids. Failed tests have their line like the others.
    EXPECT_EQ(ids, (std::vector<std::string>{"fifth", "first", "fourth", "odd_rounds_fail",
                                             "second", "third"}));
}

TEST(timings, hand_out_the_longest_tests_first_in_a_parallel_run) {
    temporary_directory directory;
    std::string file = directory.path() + "/timings";
    {
        // The block closes the stream before the program starts, so that the lines are on disk
        // when the run reads them.
        std::ofstream out(file);
        // The times put fifth (900) before third (500). The id that is no test and the line
        // without a tab must be passed over without ending the run.
        out << "fifth\t900\nthird\t500\nnot_a_test\t700\nbroken line\n";
    }
    run_result parallel = run_with({"-u", "-p", "1", "-r"}, {"TEST_T_TIMINGS=" + file});
    // The two timed tests come first, then the other four in the plan's order. One worker makes
    // the order of the starts the order of the handing out.
    EXPECT_EQ(started_tests(parallel.out),
              (std::vector<std::string>{"fifth", "third", "first", "second", "fourth",
                                        "odd_rounds_fail"}))
        << parallel.out;
    // A sequential run keeps the plan's order, and the report is as without.
    {
        // Opening the stream empties the file, so the next run starts from these two lines
        // whatever the parallel run did to it.
        std::ofstream out(file);
        out << "fifth\t900\nthird\t500\n";
    }
    run_result sequential = run_with({"-u"}, {"TEST_T_TIMINGS=" + file});
    run_result plain = run_with({"-u"});
    EXPECT_EQ(normalise(sequential.out), normalise(plain.out));
    // The file now holds this run's times.
    EXPECT_EQ(lines_of(read_file(file)).size(), 6u) << read_file(file);
}

} // namespace
