// A thread that a test left running keeps checking while the run ends and
// after it: its failures count outside any test (the run fails), the tests
// that run meanwhile stay innocent, and nothing it does races with the end of
// the run (the sanitizer builds run this too).
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

class thread_left_running : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(thread_left_running, fails_the_run_outside_any_test_without_a_race) {
    run_result r = run_fixture("thread_checks_past_the_run", GetParam());
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.exit_status, 1) << r;
    EXPECT_EQ(r.err.find("ThreadSanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("something wrong"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("===== PASS 1 tests\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("expectations failed outside any test\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("===== FAIL TEST(runs_meanwhile)"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    runs, thread_left_running,
    ::testing::Values(std::vector<std::string>{"-u"}, std::vector<std::string>{"-u", "-p", "2"},
                      std::vector<std::string>{"-u", "-p", "2", "-o", "-r"},
                      std::vector<std::string>{"-u", "-p", "2", "-s", "saved.txt", "-j", "j.xml"}));

} // namespace
