// Shards as Bazel and CI matrices ask for them: disjoint, together every
// test, counted after the filter, and the status file touched.
#include "test_t_support.hpp"

#include <set>
#include <sys/stat.h>

using namespace test_t_support;

namespace {

// The ids that thirty_tests lists under these arguments and variables. A bad exit is recorded as a
// failure but does not stop the caller, which still gets the lines that were printed.
std::vector<std::string> listed(const std::vector<std::string> &arguments,
                                const std::vector<std::string> &environment) {
    std::vector<std::string> with_list = arguments;
    with_list.push_back("--list");
    run_options options;
    options.environment = environment;
    run_result r = run_fixture("thirty_tests", with_list, options);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    return lines_of(r.out);
}

// Both variables together, as a run refuses one without the other. The index counts from 0.
std::vector<std::string> shard_environment(std::size_t index, std::size_t total) {
    return {"TEST_TOTAL_SHARDS=" + std::to_string(total),
            "TEST_SHARD_INDEX=" + std::to_string(index)};
}

class shards : public ::testing::TestWithParam<std::size_t> {};

// Tests are dealt out in turn: with 4 shards, shard 1 holds the tests at positions 1, 5, 9 and so
// on up to 29. The size is asserted first because an empty list would satisfy every comparison
// after it.
TEST_P(shards, are_disjoint_and_together_hold_every_test_in_turn) {
    std::size_t total = GetParam();
    std::vector<std::string> every = listed({}, {});
    ASSERT_EQ(every.size(), 30u);
    // A multiset, so that a test held by two shards makes the union differ from the full list.
    std::multiset<std::string> union_of_shards;
    for (std::size_t index = 0; index < total; ++index) {
        std::vector<std::string> expected;
        for (std::size_t k = index; k < every.size(); k += total)
            expected.push_back(every[k]);
        std::vector<std::string> share = listed({}, shard_environment(index, total));
        EXPECT_EQ(share, expected) << "shard " << index << " of " << total;
        union_of_shards.insert(share.begin(), share.end());
    }
    EXPECT_EQ(union_of_shards, std::multiset<std::string>(every.begin(), every.end()));
}

// 1 is the undivided run, 7 does not divide 30, and 30 gives each shard one test. With 31 and 100
// the shards from index 30 on are empty.
INSTANTIATE_TEST_SUITE_P(totals, shards, ::testing::Values(1, 2, 3, 4, 7, 30, 31, 100));

// t1 tells the two orders apart: it is at position 1 of all thirty tests, so sharding before the
// filter would keep it. After the filter it is at position 0 and falls to shard 0.
TEST(shard, counts_its_share_after_the_filter) {
    // t1, t10 to t19: shard 1 of 3 takes the second, the fifth, ...
    EXPECT_EQ(listed({"-f", "t1*"}, shard_environment(1, 3)),
              (std::vector<std::string>{"t10", "t13", "t16", "t19"}));
}

// Index 35 is past the last of the 30 tests. Status 0 matters here: a job with more shards than
// tests must not fail, unlike a filter that matches nothing.
TEST(shard, that_is_empty_runs_no_test_and_passes) {
    run_options options;
    options.environment = shard_environment(35, 40);
    run_result r = run_fixture("thirty_tests", {"-u"}, options);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(normalise(r.out), "========== Running 0 tests.\n"
                                "========== 0 tests ran. (<T> ms total)\n"
                                "===== PASS 0 tests\n");
}

// Shard 2 of 4 holds positions 2, 6, 10 and so on up to 26, seven tests for three workers.
TEST(shard, runs_its_share_in_a_parallel_run) {
    run_options options;
    options.environment = shard_environment(2, 4);
    run_result r = run_fixture("thirty_tests", {"-u", "-p", "3", "-r"}, options);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    std::set<std::string> started;
    for (const std::string &line : lines_of(r.out)) {
        // "====== RUN TEST(" has 16 characters, so the text up to the next ")" is the name alone.
        // The set would hide a repeated start; the count of 7 in the summary below covers that.
        if (line.rfind("====== RUN TEST(", 0) == 0)
            started.insert(line.substr(16, line.find(')') - 16));
    }
    EXPECT_EQ(started, (std::set<std::string>{"t2", "t6", "t10", "t14", "t18", "t22", "t26"}));
    EXPECT_NE(r.out.find("========== 7 tests ran on 3 threads."), std::string::npos) << r.out;
}

// The file is touched by a listing too, not just by a run. Only its existence is checked, not what
// it holds.
TEST(shard, touches_the_status_file) {
    temporary_directory directory;
    std::string status = directory.path() + "/shard_status";
    run_options options;
    options.environment = shard_environment(0, 2);
    options.environment.push_back("TEST_SHARD_STATUS_FILE=" + status);
    run_result r = run_fixture("thirty_tests", {"-l"}, options);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    struct stat info {};
    EXPECT_EQ(stat(status.c_str(), &info), 0) << status;
}

} // namespace
