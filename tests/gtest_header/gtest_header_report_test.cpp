// Whole reports of the death-test fixtures and of the GoogleTest-style files
// built against test_t_gtest.h: sequentially against expected files, on four
// workers with the same blocks per test and the same verdicts, and against
// GoogleTest itself, whose failed, run and disabled tests they must match.
#include "../is_good/report_blocks.hpp"
#include "test_t_support.hpp"

#include <map>
#include <regex>
#include <set>

using namespace test_t_support;

namespace {

// Each test here runs a fixture program and judges it by exit status and captured text alone.
// Output is first reduced to something comparable: normalised text, blocks per test, sets of test
// ids or a verdicts value. One parameterised suite holds a fixture against a stored report and
// against its own four-worker run; the other runs the same fixture under both frameworks, reads
// each report with its own parser and compares the fields. The parsers match exact report wording,
// and a line they do not recognise is passed over silently, so several tests first require the
// expected side to be non-empty.
struct fixture_case {
    const char *fixture;
    const char *expected_file;
    // The program's status: 1 when some test fails, as GoogleTest's.
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// fixture_case. Without it a failing instance would be shown as the raw bytes of the struct.
void PrintTo(const fixture_case &c, std::ostream *os) {
    *os << c.expected_file;
}

class gtest_header_report : public ::testing::TestWithParam<fixture_case> {};

// The tests that the summary lists under "<marker>N tests, listed below:".
std::set<std::string> listed_after(const std::vector<std::string> &lines,
                                   const std::string &marker) {
    // A heading both starts with the marker and ends with this text, as in "===== FAIL 2 tests,
    // listed below:". The size test comes before the subtraction because an unsigned wrap there
    // would make compare throw on a short line.
    const std::string heading_end = " tests, listed below:";
    std::set<std::string> listed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        if (l.rfind(marker, 0) != 0 || l.size() < heading_end.size() ||
            l.compare(l.size() - heading_end.size(), heading_end.size(), heading_end) != 0)
            continue;
        // The names must follow the heading directly; the first line without the marker ends the
        // list. Only the first heading counts, and a report without one gives an empty set, the
        // same as a list with no names.
        for (std::size_t k = i + 1; k < lines.size() && lines[k].rfind(marker, 0) == 0; ++k)
            listed.insert(lines[k].substr(marker.size()));
        break;
    }
    return listed;
}

TEST_P(gtest_header_report, matches_its_expected_file) {
    const fixture_case &c = GetParam();
    run_result r = run_fixture(c.fixture, {"-u"});
    // A fixture killed by a signal fails here whatever its status field holds, since exited is
    // tested first.
    EXPECT_TRUE(r.exited && r.exit_status == c.status) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(r.out),
                          std::string("gtest_header/expected/") + c.expected_file);
}

// Four workers run the same tests with the same blocks: each test's lines are
// those of the sequential run, and the summary names the same failed and
// disabled tests.
TEST_P(gtest_header_report, four_workers_give_the_same_blocks) {
    const fixture_case &c = GetParam();
    // Only the parallel run's status is asserted below; matches_its_expected_file makes this same
    // sequential run and checks its status there.
    run_result sequential = run_fixture(c.fixture, {"-u"});
    run_result parallel = run_fixture(c.fixture, {"-u", "-p", "4", "-o"});
    ASSERT_TRUE(parallel.exited && parallel.exit_status == c.status) << parallel;
    EXPECT_EQ(parallel.err, "");
    std::map<std::string, std::vector<std::string>> body_of;
    for (const auto &segment : report_blocks::sequential_segments(normalise(sequential.out)))
        body_of[segment.description] = segment.body;
    // Receives the lines that split_merged could place neither in a worker's block nor in the main
    // log; one such line fails the test.
    std::vector<std::string> stray;
    auto merged = report_blocks::split_merged(normalise(parallel.out), stray);
    EXPECT_TRUE(stray.empty()) << parallel.out;
    std::set<std::string> ran;
    for (const auto &block : merged.workers) {
        for (const auto &test : block.tests) {
            SCOPED_TRACE(test.description);
            // The insertion fails when the description was already seen, which catches a test that
            // was run twice, by one worker or by two.
            EXPECT_TRUE(ran.insert(test.description).second);
            EXPECT_EQ(test.body, body_of[test.description]);
        }
    }
    std::set<std::string> expected_ran;
    for (const auto &entry : body_of)
        expected_ran.insert(entry.first);
    // The loop above sees only tests that did run; this comparison catches one that the workers
    // left out.
    EXPECT_EQ(ran, expected_ran);
    std::vector<std::string> sequential_lines = lines_of(sequential.out);
    for (const char *heading : {"===== FAIL", "===== DISABLED"}) {
        // The trailing space belongs to the marker so that listed_after cuts it off and the
        // descriptions start at their first letter.
        std::string marker = std::string(heading) + " ";
        EXPECT_EQ(listed_after(merged.main_log, marker), listed_after(sequential_lines, marker))
            << heading;
    }
}

INSTANTIATE_TEST_SUITE_P(
    fixtures, gtest_header_report,
    ::testing::Values(fixture_case{"death_tests_in_c", "death_tests_in_c.txt", 0},
                      fixture_case{"gtest_fixtures", "gtest_fixtures.txt", 1},
                      fixture_case{"gtest_params", "gtest_params.txt", 1},
                      fixture_case{"gtest_typed", "gtest_typed.txt", 1},
                      fixture_case{"gtest_throws_and_deaths", "gtest_throws_and_deaths.txt", 1},
                      fixture_case{"gtest_checks", "gtest_checks.txt", 1}));

// What a run says about its tests, by id: GoogleTest's summary, or test_t's
// (a description "TEST(Suite, Name): test N° n|" names Suite.Name).
struct verdicts {
    std::set<std::string> failed;
    // The failed checks of each failed test.
    std::map<std::string, std::size_t> failures;
    // Both counts stay 0 when no matching line is found. For disabled that is a valid answer, as
    // GoogleTest prints no such line when there are none; for ran it means the report was not
    // understood.
    std::size_t ran = 0;
    std::size_t disabled = 0;
    int status = -1;
};

std::string id_of_description(const std::string &description) {
    // The pattern must cover the whole description: "TEST(Listed/Parity, IsEven/1): test N° 1|"
    // becomes "Listed/Parity.IsEven/1". The \S+ takes the degree sign, which is two bytes in
    // UTF-8. Any other form is returned unchanged.
    std::smatch m;
    if (!std::regex_match(description, m, std::regex(R"(TEST\((.*), (.*)\): test N\S+ \d+\|)")))
        return description;
    return m[1].str() + "." + m[2].str();
}

verdicts of_googletest(const run_result &r) {
    verdicts v;
    v.status = r.exit_status;
    std::smatch m;
    // A failure line does not name its test, so it is credited to the test of the latest RUN line.
    std::string running;
    std::map<std::string, std::size_t> failures;
    for (const std::string &line : lines_of(r.out)) {
        // Every pattern has to match the entire line. That keeps out "[  FAILED  ] Suite.Name (0
        // ms)", printed as a test ends, and the heading "[  FAILED  ] 2 tests, listed below:",
        // while the summary's "[  FAILED  ] Suite.Name, where GetParam() = 1" is taken without its
        // tail.
        if (std::regex_match(line, m, std::regex(R"(\[ RUN      \] (\S+))")))
            running = m[1];
        else if (std::regex_match(line, m, std::regex(R"(.*: Failure)")))
            ++failures[running];
        else if (std::regex_match(line, m, std::regex(R"(\[  FAILED  \] ([^ ,]+)(, where .*)?)")))
            v.failed.insert(m[1]);
        else if (std::regex_match(line, m,
                                  std::regex(R"(\[==========\] (\d+) tests? from .* ran\..*)")))
            v.ran = std::stoul(m[1]);
        else if (std::regex_match(line, m, std::regex(R"(  YOU HAVE (\d+) DISABLED TESTS?)")))
            v.disabled = std::stoul(m[1]);
    }
    // Counts are copied for failed tests only, because of_test_t has entries for no others and the
    // two maps are compared whole.
    for (const std::string &id : v.failed)
        v.failures[id] = failures[id];
    return v;
}

verdicts of_test_t(const run_result &r) {
    verdicts v;
    v.status = r.exit_status;
    std::vector<std::string> lines = lines_of(r.out);
    for (const std::string &description : listed_after(lines, "===== FAIL "))
        v.failed.insert(id_of_description(description));
    v.disabled = listed_after(lines, "===== DISABLED ").size();
    std::smatch m;
    // A line such as "===== FAIL 2 tests failed from TEST(Plain, Fails): test N° 3|" sets
    // failures["Plain.Fails"] to 2: its number is failed checks within one test, not failed tests.
    for (const std::string &line : lines) {
        if (std::regex_match(line, m, std::regex(R"(========== (\d+) tests ran\..*)")))
            v.ran = std::stoul(m[1]);
        else if (std::regex_match(line, m,
                                  std::regex(R"(===== FAIL (\d+) tests failed from (.*))")))
            v.failures[id_of_description(m[2])] = std::stoul(m[1]);
    }
    return v;
}

class same_verdicts_as_googletest : public ::testing::TestWithParam<const char *> {};

TEST_P(same_verdicts_as_googletest, on_the_same_file) {
    std::string file = GetParam();
    run_result ours = run_fixture(file, {"-u"});
    run_result theirs = run_program(fixture_path(file + "_on_googletest"), {});
    ASSERT_TRUE(ours.exited && theirs.exited) << ours << theirs;
    verdicts expected = of_googletest(theirs);
    verdicts actual = of_test_t(ours);
    // Two reports that both failed to parse would compare equal, so GoogleTest's side must show at
    // least one test run.
    ASSERT_GT(expected.ran, 0u) << theirs.out;
    EXPECT_EQ(actual.failed, expected.failed);
    EXPECT_EQ(actual.failures, expected.failures);
    EXPECT_EQ(actual.ran, expected.ran);
    EXPECT_EQ(actual.disabled, expected.disabled);
    EXPECT_EQ(actual.status, expected.status);
}

// GoogleTest runs the disabled tests on request; so does test_t.
TEST_P(same_verdicts_as_googletest, with_the_disabled_tests_too) {
    std::string file = GetParam();
    run_result ours = run_fixture(file, {"-u", "--gtest_also_run_disabled_tests"});
    run_result theirs =
        run_program(fixture_path(file + "_on_googletest"), {"--gtest_also_run_disabled_tests"});
    verdicts expected = of_googletest(theirs);
    verdicts actual = of_test_t(ours);
    EXPECT_EQ(actual.failed, expected.failed);
    EXPECT_EQ(actual.ran, expected.ran);
    // Checked against 0 rather than GoogleTest's count: on request the disabled tests move into
    // the ran total, and none may still be listed as disabled.
    EXPECT_EQ(actual.disabled, 0u);
}

// --gtest_list_tests names the same tests, disabled ones included (without
// GoogleTest's "# GetParam() = ..." comments, which print the values).
std::set<std::string> listed_ids(const std::string &list) {
    std::set<std::string> ids;
    std::string suite;
    for (std::string line : lines_of(list)) {
        // The comment goes first, since suite lines of typed tests carry one too. "Listed/Parity."
        // followed by "  IsEven/1  # GetParam() = 3" then gives "Listed/Parity.IsEven/1"; the dot
        // comes from the suite line. An unindented line that is no suite adds no id and is
        // replaced by the next one.
        std::size_t comment = line.find("  #");
        if (comment != std::string::npos)
            line.erase(comment);
        if (line.rfind("  ", 0) == 0)
            ids.insert(suite + line.substr(2));
        else
            suite = line;
    }
    return ids;
}

TEST_P(same_verdicts_as_googletest, and_lists_the_same_tests) {
    std::string file = GetParam();
    run_result ours = run_fixture(file, {"--gtest_list_tests"});
    run_result theirs = run_program(fixture_path(file + "_on_googletest"), {"--gtest_list_tests"});
    ASSERT_TRUE(ours.exited && ours.exit_status == 0) << ours;
    std::set<std::string> expected = listed_ids(theirs.out);
    ASSERT_FALSE(expected.empty()) << theirs.out;
    EXPECT_EQ(listed_ids(ours.out), expected);
}

// Each name needs two programs, the fixture itself and one with "_on_googletest" appended.
INSTANTIATE_TEST_SUITE_P(files, same_verdicts_as_googletest,
                         ::testing::Values("gtest_fixtures", "gtest_params", "gtest_typed",
                                           "gtest_throws_and_deaths", "gtest_checks",
                                           "gtest_without_main"));

// The instances' ids select them, and every output names the disabled tests:
// the list among the others, JUnit as skipped, TAP in a comment line (its
// plan counts the tests that run).
TEST(gtest_header_ids, select_instances_and_name_disabled_tests) {
    run_result list = run_fixture("gtest_params", {"--list"});
    ASSERT_TRUE(list.exited && list.exit_status == 0) << list;
    std::vector<std::string> ids = lines_of(list.out);
    // Fatal, because the fixed indexes below, up to 33, would otherwise read past the end of a
    // shorter list.
    ASSERT_EQ(ids.size(), 34u) << list.out;
    EXPECT_EQ(ids[0], "Listed/Parity.IsEven/0");
    EXPECT_EQ(ids[16], "DISABLED_FromArray/Parity.IsEven/0");
    EXPECT_EQ(ids[22], "Words/Word.IsNotEmpty/alpha");
    EXPECT_EQ(ids[28], "Switch.IsOn/0");
    EXPECT_EQ(ids[33], "Cells/Grid.RowBelowTwoOrColumnA/3");

    run_result filtered = run_fixture("gtest_params", {"-u", "-f", "Listed/Parity.*:Switch.*/1"});
    EXPECT_EQ(count_of(filtered.out, "====== RUN "), 7u) << filtered.out;
    EXPECT_NE(filtered.out.find("===== FAIL TEST(Listed/Parity, IsEven/1): test N\302\260 1|\n"),
              std::string::npos)
        << filtered.out;

    // The report's name is relative, so the run is given this directory to write into; the object
    // must live until the file has been read.
    temporary_directory folder;
    run_options in_folder;
    in_folder.directory = folder.path();
    run_result junit = run_fixture("gtest_fixtures", {"-u", "-j", "report.xml"}, in_folder);
    std::string document = read_file(folder.path() + "/report.xml");
    EXPECT_NE(document.find("<testcase name=\"Plain.DISABLED_NotRun\" classname=\"gtest_fixtures\" "
                            "time=\"0\">\n      <skipped/>\n"),
              std::string::npos)
        << document;
    // The 14 tests include the two disabled ones, which leaves the 12 of the TAP plan below. Of
    // the 5 skipped, 2 are those disabled tests and 3 belong to the plan.
    EXPECT_NE(document.find(" tests=\"14\" failures=\"6\" errors=\"0\" skipped=\"5\""),
              std::string::npos)
        << document;

    run_result tap = run_fixture("gtest_fixtures", {"-u", "--format=tap"});
    EXPECT_EQ(tap.out.rfind("TAP version 13\n1..12\n", 0), 0u) << tap.out;
    EXPECT_EQ(count_of(tap.out, "\n# DISABLED Plain.DISABLED_NotRun\n"), 1u) << tap.out;
    EXPECT_EQ(count_of(tap.out, "\n# DISABLED DISABLED_Suite.NotRunEither\n"), 1u) << tap.out;
}

} // namespace
