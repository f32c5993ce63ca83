// Faults of the machine that the framework turns into a clear message.
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

struct memory_case {
    const char *environment;
    const char *message;
};

void PrintTo(const memory_case &c, std::ostream *os) {
    *os << c.environment;
}

class out_of_memory : public ::testing::TestWithParam<memory_case> {};

TEST_P(out_of_memory, ends_the_program_with_a_message_on_standard_error) {
    run_options options;
    options.environment = {GetParam().environment};
    run_result r = run_fixture("out_of_memory", {"-u"}, options);
    EXPECT_TRUE(r.exited) << r;
    EXPECT_NE(r.exit_status, 0) << r;
    EXPECT_EQ(r.err, GetParam().message);
    EXPECT_EQ(r.out.find("tests ran."), std::string::npos) << "the run went on:\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    allocations, out_of_memory,
    ::testing::Values(
        // The first test's node, its description copy, the second test's node.
        memory_case{"TEST_T_FAIL_MALLOC_AT_START=1",
                    "test_t: out of memory while registering a test\n"},
        memory_case{"TEST_T_FAIL_MALLOC_AT_START=2",
                    "test_t: out of memory while registering a test\n"},
        memory_case{"TEST_T_FAIL_MALLOC_AT_START=3",
                    "test_t: out of memory while registering a test\n"},
        // The failed test's node in the failed list, then its description copy.
        memory_case{"TEST_T_FAIL_MALLOC_IN_BODY=1",
                    "test_t: out of memory while recording a failed test\n"},
        memory_case{"TEST_T_FAIL_MALLOC_IN_BODY=2",
                    "test_t: out of memory while recording a failed test\n"}));

TEST(out_of_memory, fixture_runs_normally_when_no_allocation_fails) {
    run_result r = run_fixture("out_of_memory", {"-u"});
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_NE(r.out.find("===== FAIL TEST(fails): test N\302\260 1|\n"), std::string::npos)
        << r.out;
}

} // namespace
