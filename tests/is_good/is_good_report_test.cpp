// End-to-end checks of the self-test program's whole report, sequential and
// parallel. Each configuration runs once and its output is shared by the
// checks; the runs start together, since they spend most of their time in
// the tests' busy waits.
#include "report_blocks.hpp"
#include "test_t_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <future>
#include <regex>
#include <set>

namespace {

using namespace test_t_support;
using report_blocks::lines_of;

// Launches the self-test program in four configurations at once, keeps the output, duration and
// leftover files of each, and checks them against fixed expectations. The first call of runs()
// builds the shared all_runs object and blocks until the four programs are done; later calls only
// read it. The sequential tests compare the plain and colour reports with stored text and with the
// tables below. The parallel tests split a merged report into worker blocks and measure them
// against the plain sequential run, so a broken plain run upsets them as well.
struct timed_run {
    run_result result;
    double seconds = 0;
    std::vector<std::string> files_left; // in the folder it ran in
};

// A directory that cannot be opened gives the same empty list as an empty one. The names come in
// readdir's order, which is unspecified, so callers may count or search them but not rely on
// positions.
std::vector<std::string> files_in(const std::string &directory) {
    std::vector<std::string> names;
    if (DIR *dir = opendir(directory.c_str())) {
        while (dirent *entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

std::future<timed_run> start(std::vector<std::string> arguments, const std::string &directory) {
    // Both values are captured by copy because the task goes on after start() has returned and its
    // parameters are gone. The async policy forces a thread of its own; a deferred task would not
    // begin until get(), and the runs would follow one another.
    return std::async(std::launch::async, [arguments, directory] {
        timed_run run;
        run_options options;
        options.directory = directory;
        options.timeout = std::chrono::seconds(300);
        auto begin = std::chrono::steady_clock::now();
        run.result = run_program(TEST_T_IS_GOOD, arguments, options);
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // Listed only after the program has ended, so that logs it removes on its way out are not
        // counted.
        run.files_left = files_in(directory);
        return run;
    });
}

struct all_runs {
    // Each run has its own folder, so the files one leaves cannot show up in another's list. The
    // folders are members rather than locals of the constructor because a test still reads the
    // save file later.
    temporary_directory plain_dir, colour_dir, ordered_dir, saved_dir;
    timed_run plain, colour, ordered, saved;

    all_runs() {
        auto p = start({"-u"}, plain_dir.path());
        auto c = start({}, colour_dir.path());
        auto o = start({"-p", "4", "-o", "-u", "-r"}, ordered_dir.path());
        auto s = start({"-p", "21", "-s", "merged.txt", "-u"}, saved_dir.path());
        // The four runs are already under way here, so waiting for them in turn costs about as
        // long as the slowest one.
        plain = p.get();
        colour = c.get();
        ordered = o.get();
        saved = s.get();
    }
};

const all_runs &runs() {
    // A function-local static is built once, on first use, even if several threads ask for it.
    // Running a single test of this file therefore still pays for all four configurations.
    static const all_runs shared;
    return shared;
}

// These must agree with the table below: they are the eight numbers whose second count is not
// zero, which leaves 13 of the 21 tests passing. The bytes \302\260 are the degree sign in UTF-8.
const std::set<std::string> failed_tests = {"TEST(size_permutation2): test N\302\260 0|",
                                            "TEST(size_permutation2): test N\302\260 2|",
                                            "TEST(size_permutation2): test N\302\260 3|",
                                            "TEST(float_equal): test N\302\260 4|",
                                            "TEST(): test N\302\260 6|",
                                            "TEST(): test N\302\260 7|",
                                            "TEST(expect): test N\302\260 8|",
                                            "TEST(lessThan): test N\302\260 13|"};

// Passed and failed expectations of each test, by number.
const std::vector<std::pair<int, int>> expectations = {
    {0, 1}, {1, 0}, {0, 1}, {0, 1}, {2, 1}, {4, 0}, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 0},
    {0, 0}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};

std::vector<std::string> descriptions() {
    std::vector<std::string> names = {"size_permutation2",
                                      "size_permutation",
                                      "size_permutation2",
                                      "size_permutation2",
                                      "float_equal",
                                      "double_equal",
                                      "",
                                      "",
                                      "expect",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "lessThan"};
    std::vector<std::string> all;
    // The first 14 tests have names of their own and numbers 14 to 20 are all "sleep", so 14 gives
    // "TEST(sleep): test N° 14|". The number keeps descriptions distinct where names repeat or are
    // empty, which lets them serve as keys.
    for (int n = 0; n < 21; ++n) {
        std::string name = n < 14 ? names[static_cast<std::size_t>(n)] : "sleep";
        all.push_back("TEST(" + name + "): test N\302\260 " + std::to_string(n) + "|");
    }
    return all;
}

TEST(IsGoodSequential, PlainReportMatchesExpectedText) {
    const timed_run &run = runs().plain;
    ASSERT_TRUE(run.result.exited && run.result.exit_status == 0) << run.result;
    EXPECT_EQ(run.result.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(run.result.out), "is_good/expected/sequential_plain.txt");
    EXPECT_EQ(run.result.out.find('\033'), std::string::npos);
}

TEST(IsGoodSequential, ColourReportMatchesExpectedText) {
    const timed_run &run = runs().colour;
    ASSERT_TRUE(run.result.exited && run.result.exit_status == 0) << run.result;
    EXPECT_MATCHES_GOLDEN(normalise(run.result.out), "is_good/expected/sequential_colour.txt");
}

TEST(IsGoodSequential, ColourDiffersFromPlainOnlyByEscapeSequences) {
    std::string colour = normalise(runs().colour.result.out);
    // Only sequences that end in "m", which set colours and styles, are removed. Any other escape
    // sequence in the colour report would stay and make the comparison fail.
    std::string stripped = std::regex_replace(colour, std::regex("\033\\[[0-9;]*m"), "");
    EXPECT_EQ(stripped, normalise(runs().plain.result.out));
}

TEST(IsGoodSequential, BusyWaitsTakeTheirTime) {
    // 19 s of waits in whole seconds, each ending between n - 1 and n seconds.
    EXPECT_GE(runs().plain.seconds, 13.0);
    // The match holds iterators into the searched string, which stays valid because the shared
    // runs are never destroyed during a test.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(runs().plain.result.out, m,
                                  std::regex("from TEST\\(\\): test N\302\260 7\\| "
                                             "\\(([0-9.]+) ms\\)")));
    double waited = std::stod(m[1].str());
    // The bounds fit a wait of 3 on a clock of whole seconds: begun at 10.9, it reads 10 and ends
    // when the clock turns 13, after 2.1 s. The upper bound leaves 100 ms for everything else.
    EXPECT_GE(waited, 2000.0);
    EXPECT_LE(waited, 3100.0);
}

TEST(IsGoodSequential, EachTestCountsItsExpectations) {
    auto segments = report_blocks::sequential_segments(runs().plain.result.out);
    std::vector<std::string> names = descriptions();
    // Fatal on a mismatch, because the loop indexes the segments by the position of the name.
    ASSERT_EQ(segments.size(), names.size());
    for (std::size_t n = 0; n < names.size(); ++n) {
        SCOPED_TRACE(names[n]);
        EXPECT_EQ(segments[n].description, names[n]);
        auto [passed, failed] = expectations[n];
        const auto &verdict = segments[n].verdict;
        // A test with failures has a FAIL line before its DONE line, a passing one the DONE line
        // alone. Test 4, with counts {2, 1}, must show "FAIL 1 tests failed" and then "DONE 2
        // tests passed".
        ASSERT_EQ(verdict.size(), failed ? 2u : 1u);
        if (failed) {
            EXPECT_EQ(verdict[0],
                      "===== FAIL " + std::to_string(failed) + " tests failed from " + names[n]);
        }
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The duration after the bracket varies and is left out.
        EXPECT_EQ(verdict.back().rfind("===== DONE " + std::to_string(passed) +
                                           " tests passed from " + names[n] + " (",
                                       0),
                  0u)
            << verdict.back();
    }
}

// Checks shared by both parallel configurations.
void expect_ordered_run(const timed_run &run, long workers) {
    // A fatal failure here returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(run.result.exited && run.result.exit_status == 0) << run.result;
    std::vector<std::string> stray;
    auto merged = report_blocks::split_merged(run.result.out, stray);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(stray.empty()) << stray.front();

    // The bar comes first, one line that ends with the last frame.
    EXPECT_EQ(merged.before_blocks.rfind("\r[", 0), 0u);
    EXPECT_EQ(merged.before_blocks.back(), '\n');

    // Worker blocks in index order, then the main thread's log.
    ASSERT_EQ(merged.workers.size(), static_cast<std::size_t>(workers));
    for (long i = 0; i < workers; ++i)
        EXPECT_EQ(merged.workers[static_cast<std::size_t>(i)].index, i);
    ASSERT_GE(merged.main_log.size(), 2u);
    EXPECT_EQ(merged.main_log[0],
              "========== Running tests on " + std::to_string(workers) + " threads");
    EXPECT_EQ(merged.main_log[1].rfind(
                  "========== 21 tests ran on " + std::to_string(workers) + " threads. (", 0),
              0u);
    EXPECT_EQ(merged.main_log[2], "===== PASS 13 tests");
    EXPECT_EQ(merged.main_log[3], "===== FAIL 8 tests, listed below:");
    // A set, because the order in which the workers' failures are listed depends on scheduling.
    std::set<std::string> listed;
    for (std::size_t i = 4; i < 12 && i < merged.main_log.size(); ++i)
        listed.insert(merged.main_log[i].substr(std::string("===== FAIL ").size()));
    EXPECT_EQ(listed, failed_tests);
    EXPECT_EQ(count_of(run.result.out, "\n8 FAILED TESTS \n"), 1u);

    // Every test once, each inside one worker's block with exactly the body
    // lines the sequential run printed for it, and the workers' counts add up.
    auto sequential = report_blocks::sequential_segments(runs().plain.result.out);
    std::map<std::string, std::vector<std::string>> body_of;
    for (const auto &segment : sequential)
        body_of[segment.description] = segment.body;
    // A multiset keeps duplicates, so a test that ran on two workers makes the final comparison
    // fail instead of being merged away.
    std::multiset<std::string> ran;
    std::size_t total = 0;
    for (const auto &block : merged.workers) {
        std::string thread = "thread[" + std::to_string(block.index) + "]";
        // Grows in the order of the block, since each failure line carries the worker's count so
        // far: the second failing test on worker 2 must say "on thread[2], 2 tests failed on
        // thread[2]".
        std::size_t failed_here = 0;
        for (const auto &test : block.tests) {
            SCOPED_TRACE(test.description + " on " + thread);
            ran.insert(test.description);
            EXPECT_EQ(test.body, body_of[test.description]);
            if (failed_tests.count(test.description)) {
                ++failed_here;
                ASSERT_EQ(test.verdict.size(), 2u);
                EXPECT_NE(test.verdict[0].find(" on " + thread + ", " +
                                               std::to_string(failed_here) + " tests failed on " +
                                               thread),
                          std::string::npos)
                    << test.verdict[0];
            }
            EXPECT_NE(test.verdict.back().find("), on " + thread), std::string::npos);
        }
        total += block.tests.size();
        std::string summary =
            "========== " + std::to_string(block.tests.size()) + " tests ran on " + thread + ". (";
        bool found = false;
        for (const auto &line : block.lines)
            found = found || line.rfind(summary, 0) == 0;
        EXPECT_TRUE(found) << summary;
    }
    EXPECT_EQ(total, 21u);
    std::vector<std::string> names = descriptions();
    EXPECT_EQ(ran, std::multiset<std::string>(names.begin(), names.end()));
}

TEST(IsGoodParallel, OrderedRunOnFourWorkers) {
    const timed_run &run = runs().ordered;
    expect_ordered_run(run, 4);
    // -r removes the five logs.
    EXPECT_TRUE(run.files_left.empty()) << run.files_left.front();
}

TEST(IsGoodParallel, SavedRunOnTwentyOneWorkers) {
    const timed_run &run = runs().saved;
    expect_ordered_run(run, 21);
    // Without -r the 22 logs stay, beside the save file.
    std::size_t logs = 0;
    // Each name adds 0 or 1: one log for each of the 21 workers and one for the main thread make
    // 22.
    for (const auto &name : run.files_left)
        logs += name.rfind("log_thread_", 0) == 0 || name.rfind("log_principal_thread_", 0) == 0;
    EXPECT_EQ(logs, 22u);
    std::string saved = read_file(runs().saved_dir.path() + "/merged.txt");
    const std::string &out = run.result.out;
    // The save file holds the output from the first worker block to the end, without the progress
    // bar before it. If no block was printed, substr throws and the test fails.
    EXPECT_EQ(saved, out.substr(out.find("========== Running tests on thread[")));
    EXPECT_EQ(out.find('\033'), std::string::npos);
}

TEST(IsGoodParallel, WorkersOverlapTheWaits) {
    // The longest test waits 3 s; with a worker per test the run takes about
    // that, a fraction of the 19 s of a sequential run.
    EXPECT_LT(runs().saved.seconds, 10.0);
}

} // namespace
