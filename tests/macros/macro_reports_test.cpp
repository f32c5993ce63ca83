// Whole reports of the macro fixtures, in the sequential and the parallel
// runner.
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

class macro_report : public ::testing::TestWithParam<report_case> {};

TEST_P(macro_report, matches_its_expected_file) {
    const report_case &c = GetParam();
    run_result r = run_fixture(c.fixture, c.arguments);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(r.out), std::string("macros/expected/") + c.expected_file);
}

INSTANTIATE_TEST_SUITE_P(
    fixtures, macro_report,
    ::testing::Values(
        report_case{"macro_cases_c", {"-u"}, "macro_cases_c.txt"},
        report_case{"macro_cases_cpp", {"-u"}, "macro_cases_cpp.txt"},
        report_case{"exceptions_in_bodies", {"-u"}, "exceptions_sequential.txt"},
        report_case{"exceptions_in_bodies", {"-u", "-p", "1"}, "exceptions_one_worker.txt"},
        report_case{"fixtures_in_c", {"-u"}, "fixtures_in_c.txt"},
        report_case{"fixtures_in_cpp", {"-u"}, "fixtures_in_cpp.txt"},
        report_case{"fixtures_in_cpp", {"-u", "-p", "1"}, "fixtures_in_cpp_one_worker.txt"},
        report_case{"messages_in_c", {"-u"}, "messages_in_c.txt"},
        report_case{"messages_in_cpp", {"-u"}, "messages_in_cpp.txt"},
        report_case{"unordered_operands", {"-u"}, "unordered_operands.txt"},
        report_case{"bad_tolerance", {"-u"}, "bad_tolerance.txt"}));

// Several workers share the tests out in no fixed order: each exception is
// reported once, and every test reaches its verdict.
TEST(exceptions, each_fails_its_test_on_any_worker) {
    run_result r = run_fixture("exceptions_in_bodies", {"-u", "-p", "3"});
    ASSERT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(count_of(r.out, "Unexpected exception: std::runtime_error\nwhat(): boom\n"), 1u);
    EXPECT_EQ(count_of(r.out, "Unexpected exception: int\n"), 1u);
    EXPECT_EQ(count_of(r.out, "Unexpected exception: (anonymous namespace)::custom_error\n"), 1u);
    EXPECT_EQ(count_of(r.out, "what(): first\\nsecond\n"), 1u);
    EXPECT_EQ(count_of(r.out, "===== DONE "), 5u);
    EXPECT_NE(r.out.find("===== PASS 1 tests\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4 FAILED TESTS"), std::string::npos) << r.out;
}

// Fixtures on several workers: every test still gets a fresh fixture, set up
// once and torn down once, and a body is left out only after a failed
// set-up.
struct line_count {
    const char *text;
    std::size_t count;
};

TEST(fixtures, each_test_has_its_own_on_any_worker) {
    const std::pair<const char *, std::vector<line_count>> cases[] = {
        {"fixtures_in_c",
         {{"set-up (size 0)\n", 4},
          {"tear-down (size ", 4},
          {"tear-down after the failed set-up\n", 1},
          {"not written", 0}}},
        {"fixtures_in_cpp",
         {{"constructed\n", 3},
          {"SetUp (0 items)\n", 3},
          {"TearDown (", 3},
          {"destroyed\n", 3},
          {"TearDown after the failed SetUp\n", 1},
          {"not written", 0}}},
    };
    for (const auto &[fixture, counts] : cases) {
        run_result r = run_fixture(fixture, {"-u", "-p", "3"});
        ASSERT_TRUE(r.exited && r.exit_status == 0) << r;
        for (const line_count &expected : counts)
            EXPECT_EQ(count_of(r.out, expected.text), expected.count)
                << fixture << ": " << expected.text << "\n"
                << r.out;
    }
}

} // namespace
