// GoogleTest's flags and environment variables on a test_t program: the list
// in GoogleTest's format, filters in GoogleTest's names, the XML output, the
// disabled tests, the colour (with NO_COLOR), and the flags left out.
#include "googletest_flags.hpp"
#include "test_ids.hpp"
#include "test_t_support.hpp"

#include <regex>

using namespace test_t_support;

namespace {

// The overloads for the case structs below call this one by name. An empty word is written as ''
// so that it can be seen in a failure message.
void PrintTo(const std::vector<std::string> &words, std::ostream *os) {
    for (const std::string &word : words)
        *os << (word.empty() ? "''" : word) << ' ';
}

TEST(googletest_list, has_a_suite_line_and_indented_names_for_every_test) {
    run_result r = run_fixture("googletest_names", {"--gtest_list_tests"});
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(r.out, "selection/expected/googletest_list.txt");
}

// One row: the words and variables given to the program, and the exact standard output expected,
// with the suite lines and the two-space indents.
struct list_case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    const char *listed;
};

void PrintTo(const list_case &c, std::ostream *os) {
    PrintTo(c.arguments, os);
    PrintTo(c.environment, os);
}

class googletest_filter : public ::testing::TestWithParam<list_case> {};

// The list flag is added after the arguments of the row, so the program prints its selection and
// the comparison needs no test to run. The row with --gtest_list_tests=0 depends on this order:
// the later flag turns the list on again.
TEST_P(googletest_filter, names_tests_as_the_list_does) {
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.push_back("--gtest_list_tests");
    run_options options;
    options.environment = GetParam().environment;
    run_result r = run_fixture("googletest_names", arguments, options);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.out, GetParam().listed);
}

// A suite line appears only when one of its tests is selected. "*.p*-Stack.pop" first takes
// Stack.push, Stack.pop and Queue.push, then loses Stack.pop, which leaves one name under each of
// the two suites. Tests are listed in the program's order, not the filter's:
// "Stack.*:test_t.alpha" still prints test_t first.
INSTANTIATE_TEST_SUITE_P(
    filters, googletest_filter,
    ::testing::Values(
        list_case{{"--gtest_filter=test_t.*"}, {}, "test_t.\n  alpha\n  beta#0\n  beta#1\n  #0\n"},
        list_case{{"--gtest_filter=Stack.*:test_t.alpha"},
                  {},
                  "test_t.\n  alpha\nStack.\n  push\n  pop\n"},
        list_case{{"--gtest_filter=*.push:-Queue.*"}, {}, "Stack.\n  push\n"},
        list_case{{"--gtest_filter=*.p*-Stack.pop"}, {}, "Stack.\n  push\nQueue.\n  push\n"},
        // The disabled test is listed, as GoogleTest lists it.
        list_case{{"--gtest_filter=Queue.*"}, {}, "Queue.\n  DISABLED_drain\n  push\n"},
        list_case{{"--gtest_filter=test_t.beta#1"}, {}, "test_t.\n  beta#1\n"},
        list_case{{}, {"GTEST_FILTER=test_t.a*"}, "test_t.\n  alpha\n"},
        // The later of -f and --gtest_filter wins; -f names tests by id.
        list_case{{"--gtest_filter=Stack.*", "-f", "alpha"}, {}, "test_t.\n  alpha\n"},
        list_case{{"-f", "alpha", "--gtest_filter=Stack.pop"}, {}, "Stack.\n  pop\n"},
        // The command line wins over TEST_T_FILTER, which wins over GTEST_FILTER.
        list_case{{"--gtest_filter=Stack.pop"}, {"TEST_T_FILTER=alpha"}, "Stack.\n  pop\n"},
        list_case{{}, {"TEST_T_FILTER=alpha", "GTEST_FILTER=Stack.*"}, "test_t.\n  alpha\n"},
        list_case{{}, {"GTEST_FILTER=Stack.pop", "TESTBRIDGE_TEST_ONLY=alpha"}, "Stack.\n  pop\n"},
        list_case{{"--gtest_list_tests=0", "-f", "Stack.pop"}, {}, "Stack.\n  pop\n"}));

// --gtest_filter is matched against the full name, here "test_t.alpha", and a pattern has to cover
// all of it, so "alpha" finds nothing. The same word after -f does select the test. A filter that
// matches nothing gives status 1 and leaves standard output empty.
TEST(googletest_filter, in_googletest_names_does_not_take_a_bare_id) {
    run_result r = run_fixture("googletest_names", {"--gtest_filter=alpha"});
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "test_t: no test matches the filter \"alpha\"; no test runs\n");
}

// The two runs differ only in the flag. The word "draining" is the sign that the body of the
// disabled test was executed, so it has to be absent from the first run and appear once in the
// second.
TEST(googletest_flags, also_run_disabled_tests_runs_the_disabled_test) {
    run_result without = run_fixture("googletest_names", {"-u", "--gtest_filter=Queue.*"});
    run_result with = run_fixture(
        "googletest_names", {"-u", "--gtest_filter=Queue.*", "--gtest_also_run_disabled_tests"});
    EXPECT_TRUE(with.exited && with.exit_status == 0) << with;
    EXPECT_EQ(count_of(without.out, "draining\n"), 0u) << without.out;
    EXPECT_EQ(count_of(with.out, "draining\n"), 1u) << with.out;
    // The two tests are Queue.DISABLED_drain and Queue.push: once it is allowed to run, the
    // disabled test counts in the header as well.
    EXPECT_EQ(count_of(with.out, "========== Running 2 tests."), 1u) << with.out;
}

// The flags stand before and after "-f alpha" to show that skipping one does not disturb the words
// around it. The report has to equal that of a run without them, and the messages come in the
// order of the command line, one for each flag.
TEST(googletest_flags, that_test_t_does_not_follow_are_named_on_standard_error) {
    run_result r = run_fixture("googletest_names",
                               {"-u", "--gtest_print_time=0", "--gtest_stack_trace_depth=5", "-f",
                                "alpha", "--gtest_death_test_style=fast"});
    run_result plain = run_fixture("googletest_names", {"-u", "-f", "alpha"});
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(normalise(r.out), normalise(plain.out));
    EXPECT_EQ(r.err, "test_t: --gtest_print_time=0 is not supported and is skipped\n"
                     "test_t: --gtest_stack_trace_depth=5 is not supported and is skipped\n"
                     "test_t: --gtest_death_test_style=fast is not supported and is skipped\n");
}

// One row: the words and variables that bear on colour, and which of the two expected reports they
// have to give.
struct colour_case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    bool coloured;
};

void PrintTo(const colour_case &c, std::ostream *os) {
    PrintTo(c.arguments, os);
    PrintTo(c.environment, os);
}

class colour_choice : public ::testing::TestWithParam<colour_case> {};

// The report is byte for byte the coloured one or the one of -u.
TEST_P(colour_choice, gives_the_coloured_or_the_plain_report) {
    // The words of the row go behind the fixed filter, so their order among themselves is kept,
    // which the rows about the later flag need. Status 1 is expected in every row: the choice of
    // colour must not change the result of the run.
    std::vector<std::string> arguments = {"-f", "alpha:beta*"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    run_options options;
    options.environment = GetParam().environment;
    run_result r = run_fixture("named_tests", arguments, options);
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_EQ(r.err, "");
    // All rows with the same outcome share one expected file, so a change to the report has to be
    // made in both files.
    EXPECT_MATCHES_GOLDEN(normalise(r.out), GetParam().coloured
                                                ? "selection/expected/coloured_report.txt"
                                                : "selection/expected/plain_report.txt");
}

// The rows fix a precedence. --gtest_color wins over GTEST_COLOR, and a yes from either wins over
// NO_COLOR, while "auto" leaves the decision to NO_COLOR. Any text in NO_COLOR counts, even "0".
// With nothing set, the report is coloured.
INSTANTIATE_TEST_SUITE_P(
    choices, colour_choice,
    ::testing::Values(
        colour_case{{}, {}, true}, colour_case{{"-u"}, {}, false},
        colour_case{{}, {"NO_COLOR=1"}, false}, colour_case{{}, {"NO_COLOR=0"}, false},
        // Set but empty: as if not set.
        colour_case{{}, {"NO_COLOR="}, true}, colour_case{{"--gtest_color=no"}, {}, false},
        colour_case{{"--gtest_color=yes"}, {"NO_COLOR=1"}, true},
        colour_case{{"--gtest_color=auto"}, {"NO_COLOR=1"}, false},
        colour_case{{"--gtest_color=auto"}, {}, true}, colour_case{{}, {"GTEST_COLOR=no"}, false},
        colour_case{{}, {"GTEST_COLOR=yes", "NO_COLOR=1"}, true},
        colour_case{{"--gtest_color=yes"}, {"GTEST_COLOR=no"}, true},
        colour_case{{"--gtest_color=no"}, {"GTEST_COLOR=yes"}, false},
        // The later flag wins; -u is never undone.
        colour_case{{"--gtest_color=no", "--gtest_color=yes"}, {}, true},
        colour_case{{"-u", "--gtest_color=yes"}, {}, false}));

// The expected file is also used by the parallel filter test in list_and_filter_test.cpp, which
// asks for the plain report with -u. NO_COLOR therefore has to give the same text as -u when tests
// run in parallel.
TEST(colour_choice, no_color_makes_a_parallel_report_plain) {
    run_options options;
    options.environment = {"NO_COLOR=1"};
    run_result r = run_fixture("named_tests", {"-p", "1", "-r", "-f", "beta:gamma_1"}, options);
    EXPECT_TRUE(r.exited) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "selection/expected/filtered_parallel_run.txt");
}

// The XML output of GoogleTest's flag and variable is the JUnit file of -j.
class googletest_output : public ::testing::Test {
  protected:
    // Runs the same two patterns each time, with the words of the test added behind them. The
    // program is given the temporary directory, so relative output paths in the words end up where
    // file() looks for them.
    run_result run(const std::vector<std::string> &words,
                   std::vector<std::string> environment = {}) {
        std::vector<std::string> arguments = {"-u", "-f", "alpha:beta*"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        run_options options;
        options.directory = directory.path();
        options.environment = std::move(environment);
        return run_fixture("named_tests", arguments, options);
    }
    // The tests below read an empty result as "this file was not written", and a non-empty one as
    // proof that it was.
    std::string file(const std::string &name) const {
        return read_file(directory.path() + "/" + name);
    }

    // Two runs never take exactly the same time, so each measured value is replaced before
    // documents are compared: time="0.012" becomes time="*".
    static std::string without_times(const std::string &document) {
        return std::regex_replace(document, std::regex("time=\"[0-9.]+\""), "time=\"*\"");
    }

    // GoogleTest builds a new fixture object for each test, so tests do not see each other's
    // files. Several calls of run() in one test do share the directory, which the test of numbered
    // names relies on.
    temporary_directory directory;
};

TEST_F(googletest_output, is_the_junit_file_of_j) {
    run_result junit = run({"-j", "junit.xml"});
    run_result r = run({"--gtest_output=xml:googletest.xml"});
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(normalise(r.out), normalise(junit.out));
    // Without this check the comparison below would also hold if neither run had written a file.
    EXPECT_NE(file("junit.xml"), "");
    EXPECT_EQ(without_times(file("googletest.xml")), without_times(file("junit.xml")));
}

TEST_F(googletest_output, without_a_path_is_test_detail_xml) {
    run({"--gtest_output=xml"});
    EXPECT_NE(file("test_detail.xml"), "");
}

// The "/" at the end marks the path as a folder. The first run takes the plain program name, and
// the next two find it in use and add _1 and _2. The third run uses the variable, to show that it
// follows the same naming as the flag.
TEST_F(googletest_output, in_a_folder_is_named_after_the_program_and_never_overwritten) {
    run({"--gtest_output=xml:reports/nested/"});
    run({"--gtest_output=xml:reports/nested/"});
    run({}, {"GTEST_OUTPUT=xml:reports/nested/"});
    EXPECT_NE(file("reports/nested/named_tests.xml"), "");
    EXPECT_NE(file("reports/nested/named_tests_1.xml"), "");
    EXPECT_NE(file("reports/nested/named_tests_2.xml"), "");
}

TEST_F(googletest_output, makes_the_folders_of_its_file) {
    run({"--gtest_output=xml:made/for/it.xml"});
    EXPECT_NE(file("made/for/it.xml"), "");
}

TEST_F(googletest_output, comes_after_the_command_line_and_before_XML_OUTPUT_FILE) {
    run({"--gtest_output=xml:flag.xml", "-j", "option.xml"}, {"GTEST_OUTPUT=xml:variable.xml"});
    run({"-j", "first.xml", "--gtest_output=xml:second.xml"});
    run({}, {"GTEST_OUTPUT=xml:variable.xml", "XML_OUTPUT_FILE=bazel.xml"});
    EXPECT_NE(file("option.xml"), "");
    EXPECT_EQ(file("flag.xml"), "");
    EXPECT_EQ(file("first.xml"), "");
    EXPECT_NE(file("second.xml"), "");
    EXPECT_NE(file("variable.xml"), "");
    EXPECT_EQ(file("bazel.xml"), "");
}

// The colour is 'y', 'n' or '\0' for auto. An empty optional means that the text is refused, which
// is not the same as a present '\0'.
struct value_case {
    const char *text;
    std::optional<char> colour;
};

// Case does not matter, but the whole text has to fit: "yes " with a space behind it is refused.
// "t" and "f" are accepted as short forms, "y" is not.
TEST(googletest_values, of_the_colour) {
    const value_case cases[] = {
        {"yes", 'y'},        {"YES", 'y'},          {"true", 'y'},  {"t", 'y'},
        {"1", 'y'},          {"no", 'n'},           {"False", 'n'}, {"f", 'n'},
        {"0", 'n'},          {"auto", '\0'},        {"Auto", '\0'}, {"", std::nullopt},
        {"y", std::nullopt}, {"yes ", std::nullopt}};
    for (const value_case &c : cases)
        EXPECT_EQ(test_t_internal::googletest_colour(c.text), c.colour) << '"' << c.text << '"';
}

// No text is refused here, unlike for the colour. A null pointer, an empty string and an unknown
// word such as "anything" all count as true.
TEST(googletest_values, of_a_boolean_flag) {
    EXPECT_TRUE(test_t_internal::googletest_true(nullptr));
    for (const char *yes : {"1", "yes", "true", "", "anything"})
        EXPECT_TRUE(test_t_internal::googletest_true(yes)) << yes;
    for (const char *no : {"0", "f", "F", "false", "no"})
        EXPECT_FALSE(test_t_internal::googletest_true(no)) << no;
}

// The text has to be "xml" alone or go on with ":", so "xmlfile" is refused just as "json:a.json"
// is. An empty path gives the default name. "dir/" comes back unchanged with its "/", so choosing
// a file name inside the folder is not done by this function.
TEST(googletest_values, of_the_output) {
    using test_t_internal::googletest_output_file;
    EXPECT_EQ(googletest_output_file("xml"), "test_detail.xml");
    EXPECT_EQ(googletest_output_file("xml:"), "test_detail.xml");
    EXPECT_EQ(googletest_output_file("xml:a/b.xml"), "a/b.xml");
    EXPECT_EQ(googletest_output_file("xml:dir/"), "dir/");
    EXPECT_EQ(googletest_output_file("json:a.json"), std::nullopt);
    EXPECT_EQ(googletest_output_file("xmlfile"), std::nullopt);
    EXPECT_EQ(googletest_output_file(""), std::nullopt);
}

// An id without a "." is put into the suite test_t, so "twin#1" becomes "test_t.twin#1". An id
// that has a "." already counts as a full name and stays as it is.
TEST(googletest_values, of_a_test_name) {
    using test_t_internal::googletest_name;
    EXPECT_EQ(googletest_name("alpha"), "test_t.alpha");
    EXPECT_EQ(googletest_name("twin#1"), "test_t.twin#1");
    EXPECT_EQ(googletest_name("#0"), "test_t.#0");
    EXPECT_EQ(googletest_name("Stack.push"), "Stack.push");
    EXPECT_EQ(googletest_name("Inst/Suite.name/0"), "Inst/Suite.name/0");
}

} // namespace
