// A run asked for inside a run (from a test's body, or from a thread that a
// test started) would run over the tables, counters and logs of the run under
// way: it is refused, as one failure of the test that asked, and the run goes
// on.
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

const char *const refusing_tests[] = {
    "calls_run_all_tests_args",
    "calls_run_all_tests",
    "calls_run_all_tests_parallel",
    "calls_run_some_tests",
    "starts_a_thread_that_calls_run_all_tests",
};

std::string description(const std::string &name, int number) {
    return "TEST(" + name + "): test N\302\260 " + std::to_string(number) + "|";
}

class run_inside_a_run : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(run_inside_a_run, is_refused_as_a_failure_of_the_test_that_asked) {
    run_result r = run_fixture("runs_inside_a_test", GetParam());
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.exit_status, 1) << r;
    // Seven refusals: three in calls_run_some_tests.
    EXPECT_EQ(count_of(r.out, "called while a run is under way: a run cannot start inside "
                              "another one, refused\n"),
              7u)
        << r.out;
    for (const char *entry : {"run_all_tests_args", "run_all_tests", "run_all_tests_parallel",
                              "run_some_tests", "run_some_tests_ordered", "run_all_tests_exept"})
        EXPECT_NE(r.out.find(std::string("\n") + entry + "() called while a run is under way"),
                  std::string::npos)
            << entry;
    // Only the run asked for on the command line ran: one header, six tests.
    bool parallel = GetParam().size() > 1;
    EXPECT_EQ(count_of(r.out, parallel ? "Running tests on 2 threads\n" : "Running 6 tests.\n"), 1u)
        << r.out;
    EXPECT_EQ(count_of(r.out, "====== RUN "), 6u) << r.out;
    std::string on_thread = parallel ? ", on thread[" : "\n";
    int number = 0;
    for (const char *test : refusing_tests) {
        std::string failed = description(test, number++);
        EXPECT_EQ(count_of(r.out, "===== FAIL " + failed + on_thread), 1u) << failed;
    }
    EXPECT_NE(r.out.find("TEST_calls_run_some_tests____3(): Failure\nrun_some_tests_ordered()"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("TEST_starts_a_thread_that_calls_run_all_tests____4(): Failure\n"
                         "run_all_tests()"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("===== PASS 1 tests\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n5 FAILED TESTS \n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("outside any test"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(runs, run_inside_a_run,
                         ::testing::Values(std::vector<std::string>{"-u"},
                                           std::vector<std::string>{"-u", "-p", "2"},
                                           std::vector<std::string>{"-u", "-p", "2", "-o", "-r"}));

} // namespace
