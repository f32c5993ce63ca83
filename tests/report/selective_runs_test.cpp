// Whole reports of the selective runs, one scenario of the selective_runs
// fixture per expected file.
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

class selective_run : public ::testing::TestWithParam<const char *> {};

// The parameter is both the argument that picks the scenario in the fixture and the name of its
// expected file: "some_3_3" is compared with some_3_3.txt. A new scenario needs both under the
// same name.
TEST_P(selective_run, matches_its_expected_file) {
    const std::string scenario = GetParam();
    run_result r = run_fixture("selective_runs", {scenario});
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "report/expected/selective_runs/" + scenario + ".txt");
}

INSTANTIATE_TEST_SUITE_P(scenarios, selective_run,
                         ::testing::Values("some_3_3", "some_5_1", "some_beyond_last", "some_none",
                                           "ordered_1_5", "ordered_5_1", "ordered_3_3",
                                           "ordered_99_1_2", "except_none", "except_0_0",
                                           "except_more_than_tests", "except_all", "two_runs"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Names each test after its scenario instead of its index. GoogleTest
                             // accepts only letters, digits and underscores here, and no name
                             // twice.
                             return std::string(info.param);
                         });

} // namespace
