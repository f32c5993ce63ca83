// test_t_junit as CI runs it: real reports of fixture programs and of
// is_good on standard input, the document on standard output, compared with
// the expected documents (times blanked out) and checked against the schema.
#include "junit_checks.hpp"
#include "test_t_support.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test_t_support::fixture_path;
using test_t_support::read_file;
using test_t_support::run_options;
using test_t_support::run_program;
using test_t_support::run_result;
using test_t_support::temporary_directory;

std::vector<std::string> words_of(const std::string &text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The report of a program run with the options in `arguments`.
std::string report_of(const std::string &program, const std::string &arguments) {
    run_result r = run_program(program, words_of(arguments));
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    return r.out;
}

run_result convert(const std::string &report, const std::vector<std::string> &suites = {}) {
    run_options options;
    options.input = report;
    return run_program(CONVERTER, suites, options);
}

// The document with every time blanked out.
std::string comparable(const std::string &document) {
    return std::regex_replace(document, std::regex("time=\"[0-9.]+\""), "time=\"*\"");
}

using junit_checks::schema_errors;

// The time of the testcase whose name starts with `name`, in seconds.
double case_time(const std::string &document, const std::string &name) {
    std::smatch match;
    std::regex pattern("<testcase name=\"" + name +
                       "[^\"]*\" classname=\"[^\"]*\" time=\"([0-9.]+)\"");
    if (!std::regex_search(document, match, pattern))
        return -1;
    return std::stod(match[1]);
}

class MixedVerdicts : public testing::TestWithParam<const char *> {};

// The converter's document is the one the run writes itself (-j): the same
// golden file holds both.
TEST_P(MixedVerdicts, GiveTheExpectedDocument) {
    std::string report = report_of(fixture_path("junit_mixed_verdicts"), GetParam());
    run_result c = convert(report, {"junit_mixed_verdicts"});
    ASSERT_EQ(c.exit_status, 0) << c << report;
    EXPECT_EQ(c.err, "");
    EXPECT_MATCHES_GOLDEN(comparable(c.out), "junit/expected/native_mixed_verdicts.xml");
    // The report's unit is undone: the busy test takes 30 ms, in seconds.
    double busy = case_time(c.out, "takes_thirty_milliseconds");
    EXPECT_GE(busy, 0.03);
    EXPECT_LT(busy, 1.0);
}

TEST_P(MixedVerdicts, GiveValidJunit) {
    SKIP_WITHOUT_XMLLINT();
    run_result c = convert(report_of(fixture_path("junit_mixed_verdicts"), GetParam()));
    ASSERT_EQ(c.exit_status, 0) << c;
    EXPECT_EQ(schema_errors(c.out), "");
}

INSTANTIATE_TEST_SUITE_P(SequentialAndOrderedParallel, MixedVerdicts,
                         testing::Values("-u", "-u -t s", "-u -t ns", "-p 2 -o -r -u",
                                         "-p 2 -o -r -u -t s", "-p 2 -o -r -u -t ns"));

TEST(TextToEscape, GivesTheExpectedDocumentAndValidJunit) {
    run_result c =
        convert(report_of(fixture_path("junit_text_to_escape"), "-u"), {"junit_text_to_escape"});
    ASSERT_EQ(c.exit_status, 0) << c;
    EXPECT_MATCHES_GOLDEN(comparable(c.out), "junit/expected/text_to_escape.xml");
    // The expected file shows control bytes as \xNN too: the document must
    // not hold them as bytes.
    for (unsigned char byte : c.out)
        EXPECT_TRUE(byte >= 0x20 || byte == '\t' || byte == '\n') << int(byte);
    EXPECT_EQ(c.out.find('\xFF'), std::string::npos);
    SKIP_WITHOUT_XMLLINT();
    EXPECT_EQ(schema_errors(c.out), "");
}

long occurrences(const std::string &text, const std::string &pattern) {
    std::regex expression(pattern);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), expression),
                         std::sregex_iterator());
}

// is_good's tests change; the document must still count them as its report does.
class IsGoodReport : public testing::TestWithParam<const char *> {};

TEST_P(IsGoodReport, IsCountedAsTheReportCountsIt) {
    std::string report = report_of(IS_GOOD, GetParam());
    run_result c = convert(report, {"is_good"});
    ASSERT_EQ(c.exit_status, 0) << c;
    long started = occurrences(report, "\n====== RUN ");
    EXPECT_EQ(occurrences(c.out, "<testcase "), started);
    std::smatch failed;
    std::string failed_total = "0";
    if (std::regex_search(report, failed, std::regex("\n([0-9]+) FAILED TESTS \n")))
        failed_total = failed[1];
    EXPECT_NE(c.out.find("<testsuite name=\"is_good\" tests=\"" + std::to_string(started) +
                         "\" failures=\"" + failed_total + "\""),
              std::string::npos)
        << c.out;
    SKIP_WITHOUT_XMLLINT();
    EXPECT_EQ(schema_errors(c.out), "");
}

INSTANTIATE_TEST_SUITE_P(SequentialAndOrderedParallel, IsGoodReport,
                         testing::Values("-u", "-p 2 -o -r -u"));

TEST(Converter, NamesOneSuitePerRun) {
    std::string program = fixture_path("junit_mixed_verdicts");
    run_result c = convert(report_of(program, "-u") + report_of(program, "-u -t ns"), {"first"});
    ASSERT_EQ(c.exit_status, 0) << c;
    EXPECT_NE(c.out.find("<testsuite name=\"first\" tests=\"6\""), std::string::npos);
    EXPECT_NE(c.out.find("<testsuite name=\"test_t_2\" tests=\"6\""), std::string::npos);
    EXPECT_NE(c.out.find("<testsuites tests=\"12\" failures=\"4\""), std::string::npos);
}

// A report that comes through a pipe cannot be read twice: the converter
// keeps it aside and must write what it writes for the same report in a file.
run_result convert_from_pipe(const std::string &report) {
    temporary_directory work;
    std::string file = work.path() + "/report";
    std::ofstream(file, std::ios::binary) << report;
    return run_program("/bin/sh", {"-c", "cat '" + file + "' | '" CONVERTER "' piped"});
}

TEST(Converter, ReadsAPipeAsItReadsAFile) {
    std::string program = fixture_path("junit_mixed_verdicts");
    std::string report = report_of(program, "-u") + report_of(program, "-p 2 -o -r -u");
    run_result from_file = convert(report, {"piped"});
    run_result from_pipe = convert_from_pipe(report);
    ASSERT_EQ(from_file.exit_status, 0) << from_file;
    EXPECT_EQ(from_pipe.exit_status, 0) << from_pipe;
    EXPECT_EQ(from_pipe.out, from_file.out);

    run_result cut_short = convert_from_pipe(report.substr(0, report.find("===== SKIP")));
    EXPECT_EQ(cut_short.exit_status, 2) << cut_short;
    EXPECT_EQ(cut_short.out, "");
    EXPECT_NE(cut_short.err.find("ends inside"), std::string::npos) << cut_short.err;
}

struct refusal {
    const char *what;
    std::string input;
    std::vector<std::string> suites;
    const char *message_part;
};

// For one run, the converter's document (of the run's report, with the
// program's name as the suite's) and the run's own -j file are the same.
class BothRoutes : public testing::TestWithParam<const char *> {};

TEST_P(BothRoutes, GiveTheSameDocument) {
    for (const char *fixture : {"junit_mixed_verdicts", "junit_text_to_escape", "named_tests"}) {
        SCOPED_TRACE(fixture);
        temporary_directory directory;
        std::vector<std::string> arguments = words_of(GetParam());
        arguments.push_back("-j");
        arguments.push_back(directory.path() + "/run.xml");
        run_options options;
        options.directory = directory.path();
        run_result r = run_program(fixture_path(fixture), arguments, options);
        run_result c = convert(r.out, {fixture});
        ASSERT_EQ(c.exit_status, 0) << c;
        EXPECT_EQ(comparable(c.out), comparable(read_file(directory.path() + "/run.xml")));
    }
}

INSTANTIATE_TEST_SUITE_P(SequentialAndOrderedParallel, BothRoutes,
                         testing::Values("-u", "-u -t ns", "-p 3 -o -r -u", "-p 1 -o -r -u"));

// A report whose lines contradict one another is refused (status 1): a test
// body that prints the report's lines must not turn a failing run into a
// passing document.
TEST(Converter, RefusesAReportThatContradictsItself) {
    std::string program = fixture_path("junit_mixed_verdicts");
    std::string plain = report_of(program, "-u");
    std::string fail_line = "===== FAIL 2 tests failed from TEST(fails_twice): test N\xC2\xB0 1|\n";
    std::size_t at = plain.find(fail_line);
    ASSERT_NE(at, std::string::npos);
    const refusal cases[] = {
        {"a forged passing verdict before the real one",
         plain.substr(0, at) +
             "===== DONE 1 tests passed from TEST(fails_twice): test N\xC2\xB0 1| (1 ms)\n\n" +
             plain.substr(at),
         {},
         "a test body printed lines of the report"},
        {"a forged end of the run",
         plain.substr(0, plain.find("====== RUN TEST(fails_twice)")) +
             "========== 6 tests ran. (1 ms total)\n===== PASS 6 tests\n" +
             plain.substr(plain.find("====== RUN TEST(fails_twice)")),
         {},
         "after the end of its run"},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        run_result r = convert(c.input, c.suites);
        EXPECT_EQ(r.exit_status, 1) << r;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message_part), std::string::npos) << r.err;
    }
}

TEST(Converter, SaysWhatItCannotRead) {
    std::string program = fixture_path("junit_mixed_verdicts");
    std::string plain = report_of(program, "-u");
    const refusal cases[] = {
        {"text without a report", "hello\n", {}, "no test_t report"},
        {"a coloured report", report_of(program, ""), {}, "plain report (-u)"},
        {"an unordered parallel run", report_of(program, "-p 2 -r -u"), {}, "ordered run (-o)"},
        {"a report cut short", plain.substr(0, plain.find("===== SKIP")), {}, "ends inside"},
        {"more suite names than runs", plain, {"one", "two"}, "2 suite names for 1 runs"},
        {"an option it does not have", plain, {"-x"}, "usage: test_t_junit"},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        run_result r = convert(c.input, c.suites);
        EXPECT_EQ(r.exit_status, 2) << r;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message_part), std::string::npos) << r.err;
    }
}

} // namespace

namespace {

// Failures that belong to no test fail the run: the document has a failed
// testcase for them, as the program's own JUnit file has. The test that runs
// while a thread of an earlier one fails is innocent, in every run.
TEST(FailuresOutsideAnyTest, AreAFailedTestcase) {
    struct outside_case {
        const char *arguments;
        const char *failures;
        const char *outside;
    };
    for (const outside_case &c :
         {outside_case{"-u", "1", "2"}, outside_case{"-u -p 1 -o -r", "1", "2"}}) {
        run_result r =
            run_program(fixture_path("expectations_outside_any_test"), words_of(c.arguments));
        EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
        run_result document = convert(r.out, {"outside"});
        EXPECT_TRUE(document.exited && document.exit_status == 0) << document;
        EXPECT_NE(
            document.out.find(std::string("<testsuite name=\"outside\" tests=\"3\" failures=\"") +
                              c.failures + "\""),
            std::string::npos)
            << c.arguments << "\n"
            << document.out;
        std::string n = c.outside;
        EXPECT_NE(document.out.find("    <testcase name=\"outside any test\" classname=\"outside\" "
                                    "time=\"0\">\n      <failure message=\"" +
                                    n + " expectation" + (n == "1" ? "" : "s") + " failed\">" + n +
                                    " expectations failed outside any test</failure>\n"),
                  std::string::npos)
            << document.out;
        EXPECT_EQ(schema_errors(document.out), "");
    }
}

} // namespace
