// test_t_status() as a program's exit status: 0 only for a run that ended,
// passed, was asked for by a valid command line and was written whole.
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

struct status_case {
    const char *label;
    std::vector<std::string> arguments;
    bool a_test_fails;
    int status;
};

void PrintTo(const status_case &c, std::ostream *os) {
    *os << c.label;
}

class status_of_the_run : public ::testing::TestWithParam<status_case> {};

TEST_P(status_of_the_run, is_the_exit_status) {
    const status_case &c = GetParam();
    run_options options;
    if (c.a_test_fails)
        options.environment.push_back("STATUS_FAIL=1");
    run_result r = run_fixture("status_of_the_run", c.arguments, options);
    EXPECT_TRUE(r.exited && r.exit_status == c.status) << r;
    if (c.status == 2 || r.out.find(" Running ") == std::string::npos)
        return;
    EXPECT_EQ(count_of(r.out, "status inside the run: 1\n"), 1u) << r.out;
    std::string said = "status before the run: 0, after it: " + std::to_string(c.status) + "\n";
    EXPECT_EQ(count_of(r.err, said), 1u) << r.err;
    // Whatever was lost, the verdict reaches standard output.
    EXPECT_EQ(count_of(r.out, c.a_test_fails ? "===== PASS 1 tests\n" : "===== PASS 2 tests\n"), 1u)
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    cases, status_of_the_run,
    ::testing::Values(
        status_case{"sequential, passed", {"-u"}, false, 0},
        status_case{"sequential, failed", {"-u"}, true, 1},
        status_case{"parallel, passed", {"-u", "-p", "2", "-o", "-r"}, false, 0},
        status_case{"parallel, failed", {"-u", "-p", "2", "-o", "-r"}, true, 1},
        status_case{"save file not written", {"-u", "-p", "2", "-r", "-s", "/dev/full"}, false, 1},
        status_case{"rejected command line", {"-u", "-p", "0"}, false, 2},
        // Listing the tests runs none: nothing failed.
        status_case{"tests listed", {"--list"}, true, 0}),
    [](const ::testing::TestParamInfo<status_case> &info) {
        std::string name = info.param.label;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// No file can grow (as on a full disk): the logs of an ordered run lose
// everything, the run's summary among it. Its verdict lines and failed list
// reach standard output all the same, and the run fails.
TEST(status_of_the_run, fails_when_the_logs_cannot_be_written) {
    run_options options;
    options.environment.push_back("STATUS_FAIL=1");
    run_result r = run_program("/bin/sh",
                               {"-c", "ulimit -f 0 && trap '' XFSZ && exec \"$0\" \"$@\"",
                                fixture_path("status_of_the_run"), "-u", "-p", "2", "-o", "-r"},
                               options);
    EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
    // The verdict, from the run summary on, is written again on standard
    // output, which says that the report is incomplete.
    const std::string verdicts = "\n========== 2 tests ran on 2 threads. (<T> ms total)\n"
                                 "===== PASS 1 tests\n"
                                 "===== FAIL 1 tests, listed below:\n"
                                 "===== FAIL TEST(fails_when_asked): test N\302\260 1|\n"
                                 "==========\n"
                                 "\n"
                                 "1 FAILED TESTS \n"
                                 "test_t: this report is incomplete: some of its lines could not "
                                 "be written to the logs\n";
    std::string out = normalise(r.out);
    ASSERT_GE(out.size(), verdicts.size()) << out;
    EXPECT_EQ(out.substr(out.size() - verdicts.size()), verdicts) << out;
    EXPECT_NE(r.err.find("some of the report could not be written to log_principal_thread_2_id_"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("status before the run: 0, after it: 1\n"), std::string::npos) << r.err;
}

} // namespace

namespace {

// A standard output that takes nothing (a full disk under a redirection): the
// report is lost, and the status says so.
TEST(status_of_the_run, fails_when_standard_output_cannot_be_written) {
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"-u"}, std::vector<std::string>{"-u", "-p", "2", "-o", "-r"}}) {
        std::vector<std::string> command{"-c", "exec \"$0\" \"$@\" >/dev/full",
                                         fixture_path("status_of_the_run")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        run_result r = run_program("/bin/sh", command);
        EXPECT_TRUE(r.exited && r.exit_status == 1) << r;
        EXPECT_NE(r.err.find("test_t: some of the report could not be written to standard output"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("status before the run: 0, after it: 1\n"), std::string::npos)
            << r.err;
    }
}

} // namespace
