// Threads that are not the run's own, the busy-waiting sleep and gotoxy.
#include "report_text.hpp"
#include "test_t_support.hpp"

#include <regex>

using namespace test_t_support;
using namespace parallel_report;

namespace {

struct measured_wait {
    unsigned returned;
    double wall_ms;
    double processor_ms;
};

std::map<unsigned, measured_wait> waits_of(const std::string &out) {
    static const std::regex line(
        R"(sleep\((\d+)\) returned (\d+) after ([0-9.]+) ms wall, ([0-9.]+) ms processor)");
    std::map<unsigned, measured_wait> waits;
    for (const std::string &text : lines_of(out)) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            waits[static_cast<unsigned>(std::stoul(m[1]))] = {
                static_cast<unsigned>(std::stoul(m[2])), std::stod(m[3]), std::stod(m[4])};
    }
    return waits;
}

// Loose bounds: the behaviour, not the speed.
TEST(sleep, returns_0_at_once_for_0_and_busy_waits_whole_seconds) {
    run_result r = run_fixture("sleep_bounds");
    ASSERT_EQ(r.exit_status, 0) << r;
    std::map<unsigned, measured_wait> waits = waits_of(r.out);
    ASSERT_EQ(waits.size(), 2u) << r.out;
    EXPECT_EQ(waits[0].returned, 0u);
    EXPECT_LT(waits[0].wall_ms, 250.0);
    EXPECT_EQ(waits[2].returned, 0u);
    EXPECT_GT(waits[2].wall_ms, 1000.0);
    EXPECT_LE(waits[2].wall_ms, 2500.0);
    // The program's own sleep keeps its processor busy (for as much of the
    // wait as a loaded machine gives it); the system's would use next to none.
    EXPECT_GT(waits[2].processor_ms, 100.0);
}

TEST(gotoxy, writes_line_then_column) {
    run_result r = run_fixture("gotoxy_sequence");
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out, "\033[5;10f");
}

// The first test waits while the second one's helper thread runs; whatever
// the helper does must not reach the first test's verdict.
class thread_in_test_body : public ::testing::TestWithParam<bool> {};

// The helper is no thread of the run, yet its expectation counts for the test
// that started it, and what it writes (its block, its TEST_STREAM line) goes
// where that test's lines go: in an ordered run, into the log of the worker
// that runs the test, so the merge, the -s file and the JUnit failure of the
// test have it. Only the helper's own question for its index gets the line on
// standard error.
TEST_P(thread_in_test_body, has_no_index_writes_with_its_test_and_counts_for_it) {
    bool ordered = GetParam();
    std::vector<std::string> arguments{"-u", "-p", "2", "-j", "junit.xml"};
    if (ordered)
        arguments.insert(arguments.end(), {"-s", "saved.txt", "-r"});
    temporary_directory folder;
    run_options options;
    options.directory = folder.path();
    run_result r = run_fixture("thread_in_test_body", arguments, options);
    ASSERT_EQ(r.exit_status, 0) << r;
    ordered_output out = ordered ? split_at_merge(r.out) : ordered_output{r.out, r.out};
    const std::string helper_line = "helper thread has index -1\n";
    const std::string helper_block = "thread_in_test_body.c:17:helper_checks(): Failure\n";
    const std::string helper_fail = "---------- 1 test failed from helper_checks \n";
    for (const std::string &text : {helper_line, helper_block, helper_fail})
        EXPECT_EQ(count_of(out.merged, text), 1u) << text << r.out;
    if (ordered) {
        EXPECT_EQ(out.direct.find("helper"), std::string::npos) << out.direct;
        // Inside the block of the test that started the helper.
        std::size_t start = out.merged.find("====== RUN TEST(starts_helper): test N\302\260 1|");
        std::size_t done = out.merged.find("===== DONE 2 tests passed from TEST(starts_helper)");
        ASSERT_NE(start, std::string::npos) << out.merged;
        ASSERT_NE(done, std::string::npos) << out.merged;
        for (const std::string &text : {helper_line, helper_block, helper_fail}) {
            std::size_t at = out.merged.find(text);
            EXPECT_TRUE(at > start && at < done) << text << out.merged;
        }
        EXPECT_EQ(read_file(folder.path() + "/saved.txt"), out.merged);
    }
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_EQ(count_of(r.err, "id_of_thread_executed(): something wrong on "
                              "id_of_thread_executed\n"),
              1u)
        << r.err;
    std::string junit = read_file(folder.path() + "/junit.xml");
    std::size_t starts_case = junit.find("<testcase name=\"starts_helper\"");
    ASSERT_NE(starts_case, std::string::npos) << junit;
    std::size_t failure = junit.find("<failure message=\"1 expectation failed\">", starts_case);
    ASSERT_NE(failure, std::string::npos) << junit;
    EXPECT_EQ(junit.find("thread_in_test_body.c:17:helper_checks(): Failure", failure),
              junit.find("thread_in_test_body.c:17:helper_checks(): Failure"))
        << junit;
    EXPECT_LT(junit.find("thread_in_test_body.c:17:helper_checks(): Failure"),
              junit.find("</failure>", failure))
        << junit;

    report rep = parse(out.merged);
    const verdict &waits = rep.verdicts["TEST(waits_for_helper): test N\302\260 0|"].at(0);
    const verdict &starts = rep.verdicts["TEST(starts_helper): test N\302\260 1|"].at(0);
    EXPECT_FALSE(waits.failed);
    EXPECT_EQ(waits.passed, 1u);
    EXPECT_TRUE(starts.failed);
    EXPECT_EQ(starts.failures, 1u);
    EXPECT_EQ(starts.passed, 2u);
    EXPECT_NE(waits.worker, starts.worker);
    EXPECT_EQ(rep.run_passed, 1u);
    EXPECT_EQ(rep.run_failed, 1u);
    EXPECT_EQ(rep.failed_list, std::vector<std::string>{"TEST(starts_helper): test N\302\260 1|"});
    EXPECT_EQ(r.out.find("outside any test"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(runs, thread_in_test_body, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "ordered" : "interleaved";
                         });

} // namespace
