// The JUnit file that a run writes itself: the same document from sequential,
// parallel and coloured runs, valid against the schema, the text report
// unchanged beside it, and a file that cannot be written.
#include "junit_checks.hpp"
#include "test_t_support.hpp"

#include <regex>
#include <sstream>

using namespace test_t_support;
using junit_checks::schema_errors;

namespace {

// Splits on whitespace only, without quoting: "-p 3 -r -u" gives four words and "" gives none, so
// an argument that holds a space cannot be passed this way.
std::vector<std::string> words_of(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

struct junit_run {
    run_result result;
    // The file's content, copied out because the directory object it belongs to lasts only as long
    // as the call of `run_with_junit`.
    std::string document;
};

// Runs `fixture` with `arguments` and the file named by `-j` or XML_OUTPUT_FILE
// in a directory of its own; `where` says which.
junit_run run_with_junit(const std::string &fixture, const std::string &arguments,
                         bool through_environment = false) {
    temporary_directory directory;
    std::string file = directory.path() + "/report.xml";
    std::vector<std::string> argv = words_of(arguments);
    run_options options;
    options.directory = directory.path();
    if (through_environment) {
        // No `-j` is added on this path, so a document can only have come through the variable.
        options.environment.push_back("XML_OUTPUT_FILE=" + file);
    } else {
        argv.push_back("-j");
        argv.push_back(file);
    }
    run_result r = run_fixture(fixture, argv, options);
    return {r, read_file(file)};
}

std::string without_times(const std::string &document) {
    // Masks the time of the root, the suites and the cases alike: time="1.5" becomes time="*".
    // Only digits and dots match, so a negative or empty time would stay and show up against the
    // expected file.
    return std::regex_replace(document, std::regex("time=\"[0-9.]+\""), "time=\"*\"");
}

class same_document : public ::testing::TestWithParam<const char *> {};

TEST_P(same_document, from_sequential_parallel_and_coloured_runs) {
    junit_run run = run_with_junit("junit_mixed_verdicts", GetParam());
    EXPECT_TRUE(run.result.exited) << run.result;
    // Each parameter is held to the same expected file, so a case order that depended on the
    // workers would fail here.
    EXPECT_MATCHES_GOLDEN(without_times(run.document), "junit/expected/native_mixed_verdicts.xml");
}

// The runs without `-u` are the coloured ones; the empty string is a run with nothing but the `-j`
// option.
INSTANTIATE_TEST_SUITE_P(runs, same_document,
                         ::testing::Values("-u", "", "-p 3 -r -u", "-p 2 -o -r", "-p 4 -r",
                                           "-p 1 -s saved.log -u -t ns"));

TEST(native_junit, is_valid_against_the_schema) {
    SKIP_WITHOUT_XMLLINT();
    for (const char *fixture : {"junit_mixed_verdicts", "junit_text_to_escape", "named_tests"}) {
        junit_run run = run_with_junit(fixture, "-p 2 -r");
        EXPECT_EQ(schema_errors(run.document), "") << fixture;
    }
}

TEST(native_junit, holds_no_byte_that_xml_cannot) {
    junit_run run = run_with_junit("junit_text_to_escape", "");
    // Taken as unsigned, since bytes of 0x80 and above would be negative in a signed char and fail
    // the comparison. A raw carriage return fails too: it has to appear as a character reference.
    for (unsigned char byte : run.document)
        EXPECT_TRUE(byte >= 0x20 || byte == '\t' || byte == '\n') << int(byte);
    // The output is the test's own: its colour sequence is kept, escaped.
    EXPECT_NE(
        run.document.find("bell\\x07 escape\\x1B[0m tab\t return&#13; bad \\xFF degree \302\260"),
        std::string::npos)
        << run.document;
}

TEST(native_junit, leaves_the_text_report_as_it_is) {
    run_result plain = run_fixture("junit_mixed_verdicts", {"-u"});
    junit_run run = run_with_junit("junit_mixed_verdicts", "-u");
    EXPECT_EQ(normalise(run.result.out), normalise(plain.out));
    EXPECT_EQ(run.result.err, "");
}

TEST(native_junit, names_the_tests_by_id_and_holds_those_the_filter_selects) {
    // The colon separates two patterns: twin* selects the first two names expected below, and #1
    // selects only the test of that very name, so twin#1 is listed once.
    junit_run run = run_with_junit("named_tests", "-u -f twin*:#1");
    std::regex testcase("<testcase name=\"([^\"]*)\" classname=\"named_tests\"");
    std::vector<std::string> names;
    // The iterators refer to `run.document` and `testcase`, so both have to outlive the loop.
    for (std::sregex_iterator m(run.document.begin(), run.document.end(), testcase), end; m != end;
         ++m)
        names.push_back((*m)[1]);
    EXPECT_EQ(names, (std::vector<std::string>{"twin#0", "twin#1", "#1"}));
}

TEST(native_junit, counts_the_expectations_that_failed_outside_any_test_as_a_failure) {
    // One worker: the thread that the first test leaves behind then counts
    // outside too (in a sequential run the running test owns it), and no
    // test fails.
    junit_run run = run_with_junit("expectations_outside_any_test", "-u -p 1");
    std::smatch outside;
    // The number is taken from the text report instead of being fixed here; without a match there
    // would be nothing to compare, hence the ASSERT. `outside` points into `run.result.out`, which
    // has to stay unchanged while it is used.
    ASSERT_TRUE(std::regex_search(run.result.out, outside,
                                  std::regex("\n([0-9]+) expectations failed outside any test\n")))
        << run.result.out;
    EXPECT_NE(run.document.find("<testcase name=\"outside any test\" classname=\""
                                "expectations_outside_any_test\" time=\"0\">\n"
                                "      <failure message=\"" +
                                outside[1].str() + " expectations failed\">" + outside[1].str() +
                                " expectations failed outside any test</failure>\n"),
              std::string::npos)
        << run.document;
    // Neither the root nor the suite may count zero failures: the added case has to reach both
    // totals.
    EXPECT_EQ(run.document.find("failures=\"0\""), std::string::npos) << run.document;
}

TEST(native_junit, goes_to_XML_OUTPUT_FILE_unless_the_option_names_a_file) {
    junit_run from_environment = run_with_junit("named_tests", "-u", true);
    EXPECT_NE(from_environment.document.find("<testcase name=\"alpha\""), std::string::npos);

    temporary_directory directory;
    run_options options;
    // Both files are named by full path in one directory; the checks below want a document in the
    // option's file and nothing in the variable's.
    options.environment.push_back("XML_OUTPUT_FILE=" + directory.path() + "/environment.xml");
    run_result r =
        run_fixture("named_tests", {"-u", "--junit=" + directory.path() + "/option.xml"}, options);
    EXPECT_TRUE(r.exited) << r;
    EXPECT_NE(read_file(directory.path() + "/option.xml").find("<testsuites"), std::string::npos);
    EXPECT_EQ(read_file(directory.path() + "/environment.xml"), "");
}

TEST(native_junit, that_cannot_be_written_is_said_and_the_report_stays_complete) {
    run_result plain = run_fixture("named_tests", {"-u", "-f", "alpha"});
    // The run without a file exits with 0, so the 1 below comes from the file that cannot be
    // written and not from a test's verdict.
    EXPECT_TRUE(plain.exited && plain.exit_status == 0) << plain;
    run_result r = run_fixture("named_tests", {"-u", "-f", "alpha", "-j", "/nonexistent/x.xml"});
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    EXPECT_EQ(normalise(r.out), normalise(plain.out));
    EXPECT_EQ(
        r.err,
        "test_t: cannot write the JUnit file /nonexistent/x.xml (No such file or directory)\n");
}

} // namespace
