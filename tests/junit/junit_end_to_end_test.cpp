// test_t_junit as CI runs it: real reports of fixture programs and of
// is_good on standard input, the document on standard output, compared with
// the expected documents (times blanked out) and checked against the schema.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The exit status of a shell command line.
int run(const std::string &command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder of its own per test, since the test programs of a parallel run
// write their logs into the current folder.
class work_folder {
  public:
    work_folder() {
        char name[] = "/tmp/test_t_junit_XXXXXX";
        path_ = mkdtemp(name);
    }
    ~work_folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

struct conversion {
    int status;
    std::string report;
    std::string document;
    std::string errors;
};

// The report of `program arguments`, run in `work`.
std::string report_of(const work_folder &work, const std::string &program,
                      const std::string &arguments) {
    std::string report = work.file("report.txt");
    run("cd '" + work.path() + "' && '" + program + "' " + arguments + " > '" + report + "'");
    return read_file(report);
}

// The converter run on `report`.
conversion convert_text(const work_folder &work, const std::string &report,
                        const std::string &suites = "") {
    conversion result;
    result.report = report;
    write_file(work.file("input.txt"), report);
    result.status = run("'" CONVERTER "' " + suites + " < '" + work.file("input.txt") + "' > '" +
                        work.file("report.xml") + "' 2> '" + work.file("errors.txt") + "'");
    result.document = read_file(work.file("report.xml"));
    result.errors = read_file(work.file("errors.txt"));
    return result;
}

conversion convert(const work_folder &work, const std::string &program,
                   const std::string &arguments, const std::string &suites = "") {
    return convert_text(work, report_of(work, program, arguments), suites);
}

// The document with every time blanked out and, since a parallel run hands
// out its tests in no fixed order, the testcases of each suite sorted.
std::string comparable(const std::string &document) {
    std::string text = std::regex_replace(document, std::regex("time=\"[0-9.]+\""), "time=\"*\"");
    std::string out;
    std::vector<std::string> cases;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    <testcase ", 0) == 0) {
            cases.emplace_back();
        } else if (line == "  </testsuite>") {
            std::sort(cases.begin(), cases.end());
            for (const std::string &c : cases)
                out += c;
            cases.clear();
        }
        (cases.empty() ? out : cases.back()) += line + "\n";
    }
    return out;
}

bool has_xmllint() {
    return run("command -v xmllint > /dev/null 2>&1") == 0;
}

const char *const xmllint_missing =
    "xmllint is missing: `make deps` installs it (Debian package libxml2-utils)";

// xmllint's complaints about the document, empty when it is valid.
std::string schema_errors(const work_folder &work, const std::string &document) {
    write_file(work.file("checked.xml"), document);
    std::string errors = work.file("schema_errors.txt");
    int status = run("xmllint --noout --schema '" SCHEMA "' '" + work.file("checked.xml") +
                     "' 2> '" + errors + "'");
    return status == 0 ? "" : read_file(errors);
}

// The time of the testcase whose name starts with `name`, in seconds.
double case_time(const std::string &document, const std::string &name) {
    std::smatch match;
    std::regex pattern("<testcase name=\"" + name +
                       "[^\"]*\" classname=\"[^\"]*\" time=\"([0-9.]+)\"");
    if (!std::regex_search(document, match, pattern))
        return -1;
    return std::stod(match[1]);
}

class FixtureReport : public testing::TestWithParam<const char *> {};

TEST_P(FixtureReport, MatchesTheExpectedDocument) {
    work_folder work;
    conversion c = convert(work, REPORT_FIXTURE, GetParam(), "report_fixture");
    ASSERT_EQ(c.status, 0) << c.errors << c.report;
    EXPECT_EQ(c.errors, "");
    EXPECT_EQ(comparable(c.document), comparable(read_file(EXPECTED_DIR "/report_fixture.xml")))
        << c.report;
    // The unit of the report is undone: the busy test takes 30 ms, in seconds.
    double busy = case_time(c.document, "TEST\\(takes_thirty_milliseconds\\)");
    EXPECT_GE(busy, 0.03);
    EXPECT_LT(busy, 1.0);
}

TEST_P(FixtureReport, IsValidJunit) {
    if (!has_xmllint())
        GTEST_SKIP() << xmllint_missing;
    work_folder work;
    conversion c = convert(work, REPORT_FIXTURE, GetParam());
    ASSERT_EQ(c.status, 0) << c.errors;
    EXPECT_EQ(schema_errors(work, c.document), "");
}

INSTANTIATE_TEST_SUITE_P(SequentialAndOrderedParallel, FixtureReport,
                         testing::Values("-u", "-u -t s", "-u -t ns", "-p 2 -o -r -u",
                                         "-p 2 -o -r -u -t s", "-p 2 -o -r -u -t ns"));

TEST(EscapingReport, MatchesTheExpectedDocumentAndIsValid) {
    work_folder work;
    conversion c = convert(work, ESCAPING_FIXTURE, "-u", "escaping_fixture");
    ASSERT_EQ(c.status, 0) << c.errors;
    EXPECT_EQ(comparable(c.document), comparable(read_file(EXPECTED_DIR "/escaping_fixture.xml")));
    if (!has_xmllint())
        GTEST_SKIP() << xmllint_missing;
    EXPECT_EQ(schema_errors(work, c.document), "");
}

// is_good's tests change; the document must still count them as its report does.
class IsGoodReport : public testing::TestWithParam<const char *> {};

TEST_P(IsGoodReport, CountsAsTheReportDoes) {
    work_folder work;
    conversion c = convert(work, IS_GOOD, GetParam(), "is_good");
    ASSERT_EQ(c.status, 0) << c.errors;
    auto occurrences = [](const std::string &text, const std::regex &pattern) {
        return std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                             std::sregex_iterator());
    };
    long started = occurrences(c.report, std::regex("\n====== RUN "));
    EXPECT_EQ(occurrences(c.document, std::regex("<testcase ")), started);
    std::smatch failed;
    std::string failed_total = "0";
    if (std::regex_search(c.report, failed, std::regex("\n([0-9]+) FAILED TESTS \n")))
        failed_total = failed[1];
    EXPECT_NE(c.document.find("<testsuite name=\"is_good\" tests=\"" + std::to_string(started) +
                              "\" failures=\"" + failed_total + "\""),
              std::string::npos)
        << c.document;
    if (!has_xmllint())
        GTEST_SKIP() << xmllint_missing;
    EXPECT_EQ(schema_errors(work, c.document), "");
}

INSTANTIATE_TEST_SUITE_P(SequentialAndOrderedParallel, IsGoodReport,
                         testing::Values("-u", "-p 2 -o -r -u"));

TEST(Converter, NamesOneSuitePerRun) {
    work_folder work;
    std::string two_runs =
        report_of(work, REPORT_FIXTURE, "-u") + report_of(work, REPORT_FIXTURE, "-u -t ns");
    conversion c = convert_text(work, two_runs, "first");
    ASSERT_EQ(c.status, 0) << c.errors;
    EXPECT_NE(c.document.find("<testsuite name=\"first\" tests=\"6\""), std::string::npos);
    EXPECT_NE(c.document.find("<testsuite name=\"test_t_2\" tests=\"6\""), std::string::npos);
    EXPECT_NE(c.document.find("<testsuites tests=\"12\" failures=\"4\""), std::string::npos);
}

struct refusal {
    const char *what;
    const char *command;
    const char *message_part;
};

TEST(Converter, SaysWhatItCannotRead) {
    const refusal cases[] = {
        {"text without a report", "echo hello", "no test_t report"},
        {"a coloured report", "'" REPORT_FIXTURE "'", "plain report (-u)"},
        {"an unordered parallel run", "'" REPORT_FIXTURE "' -p 2 -r -u", "ordered run (-o)"},
        {"a report cut short", "'" REPORT_FIXTURE "' -u | head -n 12", "ends inside"},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        work_folder work;
        std::string output = work.file("out.xml");
        std::string errors = work.file("errors.txt");
        int status = run("cd '" + work.path() + "' && " + c.command + " | '" CONVERTER "' > '" +
                         output + "' 2> '" + errors + "'");
        EXPECT_EQ(status, 2);
        EXPECT_EQ(read_file(output), "");
        EXPECT_NE(read_file(errors).find(c.message_part), std::string::npos) << read_file(errors);
    }
}

TEST(Converter, RefusesMoreSuiteNamesThanRuns) {
    work_folder work;
    conversion c = convert(work, REPORT_FIXTURE, "-u", "one two");
    EXPECT_EQ(c.status, 2);
    EXPECT_NE(c.errors.find("2 suite names for 1 runs"), std::string::npos) << c.errors;
}

} // namespace
