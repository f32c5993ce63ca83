// A test body that ends the thread it runs on (pthread_exit(), a
// cancellation) fails its test with a line that says so; the run goes on with
// the next test on a new thread and ends with its summary, in every mode, and
// the time limit still stops a test that hangs later.
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

std::string description(const std::string &name, int number) {
    return "TEST(" + name + "): test N\302\260 " + std::to_string(number) + "|";
}

const std::string ended = "(): Failure\nthe test ended its thread (pthread_exit() or a "
                          "cancellation) before the end of its body\n";

class test_that_ends_its_thread : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(test_that_ends_its_thread, fails_and_the_run_goes_on) {
    run_options options;
    options.timeout = std::chrono::seconds(30);
    run_result r = run_fixture("ends_its_thread", GetParam(), options);
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.exit_status, 1) << r;
    bool parallel = GetParam().size() > 1;
    std::string tail = parallel ? " on thread[" : "\n";
    for (auto [name, number] : {std::pair{"calls_pthread_exit", 1}, {"cancels_its_thread", 2}}) {
        std::string test = description(name, number);
        std::string function = "TEST_" + std::string(name) + "____" + std::to_string(number);
        EXPECT_EQ(count_of(r.out, "\n" + function + ended), 1u) << r.out;
        EXPECT_EQ(count_of(r.out, "===== FAIL 1 tests failed from " + test + tail), 1u) << r.out;
        EXPECT_EQ(count_of(r.out, "===== DONE 1 tests passed from " + test + " ("), 1u) << r.out;
    }
    for (auto [name, number] :
         {std::pair{"passes_before", 0}, {"passes_after", 3}, {"hangs_when_asked", 4}})
        EXPECT_EQ(count_of(r.out, "===== DONE 1 tests passed from " + description(name, number)),
                  1u)
            << r.out;
    EXPECT_NE(r.out.find(parallel ? "5 tests ran on 2 threads." : "5 tests ran."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("===== PASS 3 tests\n===== FAIL 2 tests, listed below:\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n2 FAILED TESTS \n"), std::string::npos) << r.out;
    if (parallel) {
        // Each worker still writes its summary once, with every test it ran.
        EXPECT_EQ(count_of(r.out, "tests ran on thread[0]."), 1u) << r.out;
        EXPECT_EQ(count_of(r.out, "tests ran on thread[1]."), 1u) << r.out;
    }
    EXPECT_EQ(r.err, "") << r;
}

INSTANTIATE_TEST_SUITE_P(runs, test_that_ends_its_thread,
                         ::testing::Values(std::vector<std::string>{"-u"},
                                           std::vector<std::string>{"-u", "-p", "2"},
                                           std::vector<std::string>{"-u", "-p", "2", "-o", "-r"}));

// One worker: the tests after the one that ended it run on its successor.
TEST(test_that_ends_its_thread, on_the_only_worker_leaves_the_rest_to_a_new_one) {
    run_result r = run_fixture("ends_its_thread", {"-u", "-p", "1"});
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_NE(r.out.find("===== DONE 1 tests passed from " + description("passes_after", 3) + " ("),
              std::string::npos)
        << r.out;
    EXPECT_EQ(count_of(r.out, "========== Running tests on thread[0] "), 1u) << r.out;
    EXPECT_NE(r.out.find("========== 5 tests ran on thread[0]."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("===== FAIL 2 tests failed on thread[0], listed below:\n"),
              std::string::npos)
        << r.out;
}

// The time limit watches the tests that run after the thread's end.
TEST(test_that_ends_its_thread, leaves_the_time_limit_working) {
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"-u"}, std::vector<std::string>{"-u", "-p", "2"}}) {
        run_options options;
        options.environment = {"TEST_T_TIMEOUT=1", "ENDS_ITS_THREAD_HANG=1"};
        options.timeout = std::chrono::seconds(30);
        run_result r = run_fixture("ends_its_thread", arguments, options);
        ASSERT_TRUE(r.exited) << r;
        EXPECT_EQ(r.exit_status, 1) << r;
        EXPECT_NE(r.err.find("test_t: " + description("hangs_when_asked", 4)), std::string::npos)
            << r;
        EXPECT_NE(r.err.find("ran past the time limit of 1"), std::string::npos) << r;
        EXPECT_NE(r.out.find("TEST_calls_pthread_exit____1" + ended), std::string::npos) << r.out;
    }
}

// The selective runs go on after such a test too, up to their summary.
TEST(test_that_ends_its_thread, in_a_selective_run_leaves_the_rest_to_a_new_thread) {
    for (const char *run : {"some", "ordered", "except"}) {
        SCOPED_TRACE(run);
        run_options options;
        options.environment = {std::string("ENDS_ITS_THREAD_RUN=") + run};
        options.timeout = std::chrono::seconds(30);
        run_result r = run_fixture("ends_its_thread", {}, options);
        ASSERT_TRUE(r.exited) << r;
        EXPECT_EQ(r.exit_status, 1) << r;
        EXPECT_EQ(count_of(r.out, ended), 2u) << r.out;
        EXPECT_NE(r.out.find("1 tests passed from " + description("passes_after", 3)),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("4 tests ran."), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n2 FAILED TESTS \n"), std::string::npos) << r.out;
    }
}

} // namespace
