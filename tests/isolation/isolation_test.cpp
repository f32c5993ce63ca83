// Tests in child processes of their own (--isolate, TEST_T_ISOLATE=1): the
// report of the same tests reads as it does in place, in every mode; a child
// that ends early fails its test with one line and the run goes on; tests
// that share globals pass beside each other.
#include "test_t_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using test_t_support::lines_of;
using test_t_support::normalise;
using test_t_support::read_file;
using test_t_support::run_fixture;
using test_t_support::run_options;
using test_t_support::run_result;
using test_t_support::temporary_directory;

// The list is taken by value, so the caller's own arguments stay as they were and can serve for
// another run without the added word.
std::vector<std::string> with(std::vector<std::string> arguments, const std::string &more) {
    arguments.push_back(more);
    return arguments;
}

// Which worker ran a test, and how many a worker ran, change from run to run.
std::string without_workers(const std::string &text) {
    // Both patterns are static, so they are compiled on the first call and reused for later texts.
    static const std::regex thread_index("thread\\[[0-9]+\\]");
    // The pattern asks for "on thread" behind the count, so a total such as "===== PASS 16 tests"
    // keeps its number and is still compared.
    static const std::regex worker_counts("[0-9]+ tests (ran|passed|failed) on thread");
    std::string out = std::regex_replace(normalise(text), thread_index, "thread[W]");
    // $1 puts the matched verb back: "3 tests passed on thread" becomes "N tests passed on
    // thread", so a passed line still differs from a failed one.
    return std::regex_replace(out, worker_counts, "N tests $1 on thread");
}

// Sorting gives up the order of the lines but not their number: a line that is missing or printed
// twice in one report still makes the two lists differ.
std::vector<std::string> sorted_lines(const std::string &text) {
    std::vector<std::string> lines = lines_of(without_workers(text));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The blocks of an ordered report, from a test's start line to the empty
// line behind its verdict, sorted; the lines outside them, sorted too.
std::vector<std::string> sorted_blocks(const std::string &text) {
    // `block` doubles as the state of the loop: while it is empty the current line lies outside
    // any test, otherwise the line is added to the test being gathered.
    std::vector<std::string> blocks;
    std::vector<std::string> outside;
    std::string block;
    for (const std::string &line : lines_of(without_workers(text))) {
        if (line.find("====== RUN") != std::string::npos)
            block = line + "\n";
        else if (!block.empty())
            block += line + "\n";
        else
            outside.push_back(line);
        // An empty line ends a block only once the DONE line is in it, so empty lines that a test
        // body prints stay inside the block.
        if (!block.empty() && line.empty() && block.find("===== DONE") != std::string::npos) {
            blocks.push_back(block);
            block.clear();
        }
    }
    // A report may stop right behind the last verdict, with no empty line to close the block; what
    // was gathered is kept so that it is compared too.
    if (!block.empty())
        blocks.push_back(block);
    // Whole blocks are sorted, not their lines: the order of tests among workers may change, but
    // the order of lines within one test must match. The outside lines follow the blocks, so that
    // one vector comparison covers both.
    std::sort(blocks.begin(), blocks.end());
    std::sort(outside.begin(), outside.end());
    blocks.insert(blocks.end(), outside.begin(), outside.end());
    return blocks;
}

// The in-place run is the reference that the isolated run is measured against.
struct both_runs {
    run_result in_place;
    run_result isolated;
};

// The two runs differ in --isolate alone, so any difference between the results comes from
// isolation or from what changes with each run. The braces fix the order: in place first, then
// isolated.
both_runs run_both(const std::string &fixture, const std::vector<std::string> &arguments,
                   const run_options &options = {}) {
    return {run_fixture(fixture, arguments, options),
            run_fixture(fixture, with(arguments, "--isolate"), options)};
}

TEST(isolated_report, reads_as_in_place_sequentially) {
    // The list with -u asks for the plain report, the empty one leaves the colours in, so both
    // forms are compared.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"-u"}, std::vector<std::string>{}}) {
        both_runs r = run_both("isolated_like_in_place", arguments);
        EXPECT_EQ(normalise(r.isolated.out), normalise(r.in_place.out)) << r.isolated;
        EXPECT_EQ(r.isolated.err, r.in_place.err);
        EXPECT_EQ(r.isolated.exit_status, r.in_place.exit_status);
        // Equal statuses alone would also hold if both runs broke in the same way; the fixture has
        // failing tests, so the status has to be exactly 1.
        EXPECT_EQ(r.isolated.exit_status, 1) << r.isolated;
    }
    run_result r = run_fixture("isolated_like_in_place", {"-u", "--isolate"});
    // The golden file pins the text itself, which catches a change that alters both modes alike
    // and so passes the comparison above.
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "isolation/expected/isolated_sequential.txt");
}

TEST(isolated_report, chosen_by_the_environment_too) {
    run_result by_word = run_fixture("isolated_like_in_place", {"-u", "--isolate"});
    run_options isolate;
    isolate.environment = {"TEST_T_ISOLATE=1"};
    run_result by_variable = run_fixture("isolated_like_in_place", {"-u"}, isolate);
    EXPECT_EQ(normalise(by_variable.out), normalise(by_word.out));
    // The assignment replaces the whole list, so the earlier TEST_T_ISOLATE=1 is gone and "yes" is
    // the one value given. It is refused with status 2 before anything reaches standard output.
    isolate.environment = {"TEST_T_ISOLATE=yes"};
    run_result refused = run_fixture("isolated_like_in_place", {"-u"}, isolate);
    EXPECT_EQ(refused.exit_status, 2) << refused;
    EXPECT_NE(refused.err.find("TEST_T_ISOLATE=yes is neither 1 nor 0"), std::string::npos)
        << refused;
    EXPECT_EQ(refused.out, "");
}

TEST(isolated_report, reads_as_in_place_on_four_workers) {
    both_runs r = run_both("isolated_like_in_place", {"-u", "-p", "4"});
    // Four workers may print in a different order each time, so the lines are compared sorted and
    // with the worker's index and counts blanked out.
    EXPECT_EQ(sorted_lines(r.isolated.out), sorted_lines(r.in_place.out)) << r.isolated;
    EXPECT_EQ(r.isolated.exit_status, r.in_place.exit_status);
}

// Both runs, each in a folder of its own that outlives it, for the files
// that the runs write.
class runs_in_folders {
  public:
    // The folders are members declared below the results, yet their paths can be used here, since
    // all members are constructed before the constructor's body runs. Separate folders keep the
    // second run from overwriting the first one's files of the same name.
    runs_in_folders(const std::string &fixture, const std::vector<std::string> &arguments) {
        run_options a;
        a.directory = in_place_dir_.path();
        run_options b;
        b.directory = isolated_dir_.path();
        in_place = run_fixture(fixture, arguments, a);
        isolated = run_fixture(fixture, with(arguments, "--isolate"), b);
    }
    // The file is read at the time of the call, so this works as long as the object, and with it
    // the folder, is alive.
    std::string in_place_file(const std::string &name) const {
        return read_file(in_place_dir_.path() + "/" + name);
    }
    std::string isolated_file(const std::string &name) const {
        return read_file(isolated_dir_.path() + "/" + name);
    }
    run_result in_place;
    run_result isolated;

  private:
    temporary_directory in_place_dir_;
    temporary_directory isolated_dir_;
};

TEST(isolated_report, ordered_logs_merge_and_save_file_read_as_in_place) {
    runs_in_folders r("isolated_like_in_place", {"-u", "-p", "4", "-o", "-r", "-s", "saved.txt"});
    std::string saved = r.in_place_file("saved.txt");
    // Two empty texts would compare equal, so the test stops here unless the in-place run really
    // saved something.
    ASSERT_FALSE(saved.empty()) << r.in_place;
    EXPECT_EQ(sorted_blocks(r.isolated_file("saved.txt")), sorted_blocks(saved)) << r.isolated;
    // Standard output holds the bar and the body's own lines, then the merge.
    const std::string merge_start = "========== Running tests on thread[0]";
    // Both outputs are cut at the header of the first worker's block, because what comes before it
    // is not part of the merged report.
    std::string merged_a = r.in_place.out.substr(r.in_place.out.find(merge_start));
    std::string merged_b = r.isolated.out.substr(r.isolated.out.find(merge_start));
    EXPECT_EQ(sorted_blocks(merged_b), sorted_blocks(merged_a)) << r.isolated;
    EXPECT_EQ(r.isolated.exit_status, r.in_place.exit_status);
    // The cut above drops the lines that a body writes straight to standard output, so the whole
    // output is searched for one of them here.
    EXPECT_NE(r.isolated.out.find("a line of the body on standard output"), std::string::npos)
        << r.isolated;
}

// Measured times differ from run to run: time="0.031" becomes time="*", while the attribute itself
// must still be there.
std::string without_times(const std::string &document) {
    return std::regex_replace(document, std::regex("time=\"[0-9.]+\""), "time=\"*\"");
}

TEST(isolated_report, junit_and_tap_read_as_in_place) {
    // The documents are compared without sorting, even for four workers, so the order of the
    // testcases must not depend on which worker finished first.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"-u", "-j", "run.xml"},
          std::vector<std::string>{"-u", "-p", "4", "-j", "run.xml"}}) {
        runs_in_folders r("isolated_like_in_place", arguments);
        std::string junit = without_times(r.in_place_file("run.xml"));
        // This guards the comparison below, which two empty documents would pass.
        ASSERT_NE(junit.find("<testsuites"), std::string::npos) << r.in_place;
        EXPECT_EQ(without_times(r.isolated_file("run.xml")), junit) << r.isolated;
    }
    both_runs tap = run_both("isolated_like_in_place", {"--format=tap"});
    // The TAP text is compared as it is, without normalising, so it must be the same to the byte
    // in both modes.
    EXPECT_EQ(tap.isolated.out, tap.in_place.out) << tap.isolated;
    EXPECT_NE(tap.isolated.out.find("not ok 3 - fails_a_check"), std::string::npos) << tap.isolated;
}

// `line` is looked up as a substring and may stop early: the time limit lines end at "stopped
// after 0.2" because the further digits of the measured time vary.
struct ending {
    const char *test;
    const char *line;
};

// The line each ending gives, its test's number in the fixture behind "N° ".
const ending endings[] = {
    {"ends_by_segfault",
     "test_t: TEST(ends_by_segfault): test N° 0| crashed in its own process: SIGSEGV "
     "(segmentation fault)"},
    {"ends_by_abort",
     "test_t: TEST(ends_by_abort): test N° 1| crashed in its own process: SIGABRT (aborted)"},
    {"ends_by_exit", "test_t: TEST(ends_by_exit): test N° 2| called exit(3) in its own process"},
    {"ends_by_quick_exit_status_zero",
     "test_t: TEST(ends_by_quick_exit_status_zero): test N° 3| ended its own process with "
     "status 0 before the test's end"},
    {"ends_by_pthread_exit",
     "test_t: TEST(ends_by_pthread_exit): test N° 4| called pthread_exit in its own process"},
    {"ends_by_time_limit",
     "test_t: TEST(ends_by_time_limit): test N° 5| ran past the time limit of 0.200 s: stopped "
     "after 0.2"},
    {"ends_by_time_limit_ignoring_sigterm",
     "test_t: TEST(ends_by_time_limit_ignoring_sigterm): test N° 6| ran past the time limit of "
     "0.200 s: stopped after 0.2"},
};

// The faults go to the framework's handlers, not to a sanitizer's.
run_options with_time_limit() {
    run_options options;
    const std::string own_faults = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
    // The limit of 0.2 is what the expected lines print as "0.200 s". Both sanitizer variables are
    // set in every build, as a program built without that sanitizer does not read them.
    options.environment = {"TEST_T_TIMEOUT=0.2", "ASAN_OPTIONS=" + own_faults,
                           "TSAN_OPTIONS=" + own_faults + ":report_thread_leaks=0"};
    return options;
}

// Under UBSan (the address build) a store through null ends the process
// with the sanitizer's exit code and its report on standard error.
const bool ubsan_halts = std::string(TEST_T_SANITIZER) == "address";
// This ending stands apart from the array because its line depends on the build. It reads
// ubsan_halts while it is initialised, so it has to stay below that constant.
const ending null_store = {
    "ends_by_null_store",
    ubsan_halts ? "test_t: TEST(ends_by_null_store): test N° 7| ended its own process with "
                  "status 1 before the test's end"
                : "test_t: TEST(ends_by_null_store): test N° 7| crashed in its own process: "
                  "SIGSEGV (segmentation fault)"};

// Each ending gets a run of its own with two tests, the one that ends early and runs_after, so
// that the counts and totals can be checked exactly.
TEST(child_ending, fails_its_test_with_one_line_and_the_next_test_runs) {
    std::vector<ending> all(std::begin(endings), std::end(endings));
    all.push_back(null_store);
    for (const ending &e : all) {
        SCOPED_TRACE(e.test);
        // The colon joins two names in one filter, for example "ends_by_exit:runs_after".
        std::string filter = std::string(e.test) + ":runs_after";
        run_result r =
            run_fixture("child_endings", {"-u", "--isolate", "-f", filter}, with_time_limit());
        EXPECT_EQ(r.exit_status, 1) << r;
        EXPECT_NE(r.out.find(e.line), std::string::npos) << r;
        // Exactly one message may appear: an early end must not be reported a second time.
        EXPECT_EQ(test_t_support::count_of(r.out, "test_t: "), 1U) << r;
        EXPECT_NE(r.out.find("===== FAIL 1 tests failed from TEST(" + std::string(e.test)),
                  std::string::npos)
            << r;
        EXPECT_NE(r.out.find("the next test runs\n"), std::string::npos) << r;
        // The number stays 8, the place behind endings 0 to 7, although the filter leaves two
        // tests in the run.
        EXPECT_NE(r.out.find("===== DONE 1 tests passed from TEST(runs_after): test N° 8|"),
                  std::string::npos)
            << r;
        EXPECT_NE(r.out.find("===== PASS 1 tests\n===== FAIL 1 tests, listed below:\n"),
                  std::string::npos)
            << r;
        // What the test wrote before its end is in the report, in its place.
        std::string start = "====== RUN TEST(" + std::string(e.test) + ")";
        // If the start line is missing, find gives npos, the largest value, and the comparison
        // fails, so this checks its presence as well as the order.
        EXPECT_LT(r.out.find(start), r.out.find(e.line)) << r;
        // Standard error must be empty except for the null store in the address build, where the
        // sanitizer writes its own report there.
        if (std::string(e.test) != null_store.test || !ubsan_halts) {
            EXPECT_EQ(r.err, "") << r;
        }
    }
}

TEST(child_ending, every_ending_on_four_workers_with_the_records_for_junit) {
    temporary_directory dir;
    run_options options = with_time_limit();
    options.directory = dir.path();
    run_result r =
        run_fixture("child_endings", {"-u", "-p", "4", "--isolate", "-j", "run.xml"}, options);
    EXPECT_EQ(r.exit_status, 1) << r;
    // In a parallel report the worker is named behind the bar. The replace of length 0 inserts at
    // the space after it: "test N° 0| crashed" becomes "test N° 0| on thread[W] crashed", which is
    // how without_workers leaves the real line.
    for (const ending &e : endings)
        EXPECT_NE(without_workers(r.out).find(std::string(e.line).replace(
                      std::string(e.line).find("| ") + 1, 0, " on thread[W]")),
                  std::string::npos)
            << e.test << "\n"
            << r;
    // The one test that passes is runs_after; all the others end their process early.
    EXPECT_NE(r.out.find("===== PASS 1 tests\n"), std::string::npos) << r;
    std::string junit = read_file(dir.path() + "/run.xml");
    EXPECT_NE(junit.find("<error type=\"crash\" message=\"test_t: TEST(ends_by_segfault)"),
              std::string::npos)
        << junit;
    EXPECT_NE(junit.find("<error type=\"exit\" message=\"test_t: TEST(ends_by_exit)"),
              std::string::npos)
        << junit;
    EXPECT_NE(junit.find("<error type=\"timeout\" message=\"test_t: TEST(ends_by_time_limit)"),
              std::string::npos)
        << junit;
    // Eight errors are the seven entries of `endings` and the null store, whose report line this
    // test does not look for.
    EXPECT_NE(junit.find("errors=\"8\""), std::string::npos) << junit;
}

TEST(shared_globals, pass_beside_each_other_when_isolated) {
    // The run in place, one test after another, shows that the tests pass by themselves, so a
    // failure in the second run points to tests disturbing each other.
    run_result sequential = run_fixture("shared_globals", {"-u"});
    EXPECT_EQ(sequential.exit_status, 0) << sequential;
    run_result isolated = run_fixture("shared_globals", {"-u", "--isolate", "-p", "8"});
    EXPECT_EQ(isolated.exit_status, 0) << isolated;
    // The total shows that all 16 tests ran; a clean exit status alone would not tell if some were
    // left out.
    EXPECT_NE(isolated.out.find("===== PASS 16 tests"), std::string::npos) << isolated;
    EXPECT_EQ(test_t_support::count_of(isolated.out, "Failure"), 0U) << isolated;
}

} // namespace

namespace {

TEST(alone, no_other_test_runs_beside_a_test_alone) {
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"-u", "-p", "4"}, std::vector<std::string>{"-u", "-p", "13"},
          std::vector<std::string>{"-u", "-p", "4", "--isolate"},
          std::vector<std::string>{"-u", "-p", "8", "-o", "-r", "--isolate"}}) {
        // Whether two tests overlap depends on timing, so each list is run three times, 12 runs in
        // all.
        for (int round = 0; round < 3; ++round) {
            run_result r = run_fixture("alone_tests", arguments);
            // An overlap shows here through the fixture's own result: its status must be 0 and all
            // 13 tests must have reached their DONE line.
            EXPECT_EQ(r.exit_status, 0) << r;
            EXPECT_EQ(test_t_support::count_of(r.out, "===== DONE"), 13U) << r;
        }
    }
}

TEST(alone, reads_as_a_test) {
    run_result r = run_fixture("alone_tests", {"-u"});
    EXPECT_EQ(r.exit_status, 0) << r;
    // The start lines have the usual form, with a suite or without one, and nothing in them marks
    // the test as running alone.
    for (const char *start : {"====== RUN TEST(alone_first): test N° 4|\n",
                              "====== RUN TEST(suite, alone_second): test N° 8|\n",
                              "====== RUN TEST(alone_third): test N° 9|\n"})
        EXPECT_NE(r.out.find(start), std::string::npos) << start << "\n" << r;
    EXPECT_NE(r.out.find("===== DONE 2 tests passed from TEST(suite, alone_second): test N° 8|"),
              std::string::npos)
        << r;
    run_result listed = run_fixture("alone_tests", {"--list"});
    // The newlines on both sides make the name fill its whole line, so an added mark would fail
    // the check. The list joins suite and name with a dot, where the report writes "suite,
    // alone_second".
    EXPECT_NE(listed.out.find("\nalone_first\n"), std::string::npos) << listed;
    EXPECT_NE(listed.out.find("\nsuite.alone_second\n"), std::string::npos) << listed;
}

} // namespace
