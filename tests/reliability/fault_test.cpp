// Runs that meet a fault of the machine rather than of the tests: log files
// or a save file that cannot be created, standard output that cannot be
// written, more threads than tests, a thread or file limit that stops some
// workers or logs. In each: the program ends normally within its time, every
// test runs exactly once, and standard error says what went wrong.
#include "reliability_support.hpp"

#include <unistd.h>

#include <filesystem>

using namespace test_t_support;

namespace {

const char *const six_tests[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"};

// Every test of six_tests_two_fail ran once, and the run summary is complete.
void expect_each_test_once(const std::string &report) {
    for (std::size_t n = 0; n < std::size(six_tests); ++n) {
        std::string name = six_tests[n];
        std::string start =
            "====== RUN TEST(" + name + "): test N\302\260 " + std::to_string(n) + "|";
        EXPECT_EQ(count_of(report, start), 1u) << start << "\nin\n" << report;
        EXPECT_EQ(count_of(report, "body of " + name + "\n"), 1u) << name;
    }
    EXPECT_EQ(count_of(report, "===== PASS 4 tests\n"), 1u) << report;
    EXPECT_EQ(count_of(report, "===== FAIL 2 tests, listed below:\n"), 1u) << report;
}

std::string all_logs_in(const std::string &directory) {
    std::string text;
    for (const std::string &name : reliability::log_files_in(directory))
        text += read_file(directory + "/" + name);
    return text;
}

enum class report_place { standard_output, logs, lost };

struct fault_case {
    const char *name;
    // Sets the fault up, then becomes the fixture with exec. $AS_USER runs it
    // as a user without privileges (as root, a fresh user id of its own).
    const char *script;
    std::vector<std::string> arguments;
    // A command the case needs; the case is skipped without it.
    const char *needs;
    // An environment entry for the fixture, or empty.
    std::string environment;
    // Texts that standard error must hold; none: it stays empty.
    std::vector<std::string> messages;
    report_place report;
};

void PrintTo(const fault_case &c, std::ostream *os) {
    *os << c.name;
}

const fault_case fault_cases[] = {
    // The messages name the file and the reason; how many lines they take is
    // the runner's choice.
    {"log_folder_removed",
     "mkdir gone && cd gone && rmdir ../gone && exec \"$0\" \"$@\"",
     {"-p", "2", "-o"},
     "",
     "",
     {"test_t: cannot create log file log_", " (No such file or directory)"},
     report_place::standard_output},
    {"log_folder_read_only",
     "chmod 777 . && mkdir read_only && chmod 555 read_only && cd read_only && "
     "exec $AS_USER \"$0\" \"$@\"",
     {"-p", "2", "-o"},
     "setpriv",
     "",
     {"test_t: cannot create log file log_", " (Permission denied)"},
     report_place::standard_output},
    {"save_file_folder_missing",
     "exec \"$0\" \"$@\"",
     {"-p", "2", "-s", "missing/merged.log", "-r"},
     "",
     "",
     {"test_t: cannot create save file missing/merged.log (No such file or directory); the "
      "merged log is printed only\n"},
     report_place::standard_output},
    {"standard_output_full_sequential",
     "exec \"$0\" \"$@\" >/dev/full",
     {},
     "",
     "",
     {"test_t: some of the report could not be written to standard output (No space left on "
      "device)\n"},
     report_place::lost},
    {"standard_output_full_ordered",
     "exec \"$0\" \"$@\" >/dev/full",
     {"-p", "2", "-o"},
     "",
     "",
     {"test_t: some of the report could not be written to standard output (No space left on "
      "device)\n"},
     report_place::logs},
    {"save_file_full",
     "exec \"$0\" \"$@\"",
     {"-p", "2", "-s", "/dev/full", "-r"},
     "",
     "",
     {"test_t: some of the report could not be written to /dev/full (No space left on device)\n"},
     report_place::standard_output},
    // With SIGXFSZ ignored, a write past the file size limit fails as it
    // would on a full disk.
    {"log_files_full",
     "trap '' XFSZ && exec prlimit --fsize=100 \"$0\" \"$@\"",
     {"-p", "2", "-o"},
     "prlimit",
     "",
     // Every log holds more than 100 bytes, even that of a worker without tests.
     {"test_t: some of the report could not be written to log_thread_0_id_",
      "test_t: some of the report could not be written to log_thread_1_id_",
      "test_t: some of the report could not be written to log_principal_thread_2_id_",
      " (File too large)\n"},
     report_place::lost},
    {"five_hundred_workers",
     "exec \"$0\" \"$@\"",
     {"-p", "500", "-o", "-r"},
     "",
     "",
     {},
     report_place::standard_output},
    {"thread_limit",
     "chmod 777 . && exec prlimit --nproc=4 $AS_USER \"$0\" \"$@\"",
     {"-p", "8", "-o", "-r"},
     "prlimit",
     // Busy workers: one that has ended no longer counts against the limit.
     "TEST_PAUSE_MS=300",
     {"test_t: could not start thread[", "(Resource temporarily unavailable)"},
     report_place::standard_output},
    {"open_file_limit",
     "exec prlimit --nofile=24 \"$0\" \"$@\"",
     {"-p", "40", "-o", "-r"},
     "prlimit",
     "",
     {"test_t: cannot create log file log_", " (Too many open files)"},
     report_place::standard_output},
};

bool have_command(const std::string &command) {
    return run_program("/bin/sh", {"-c", "command -v \"$0\" >/dev/null", command}).exit_status == 0;
}

// How to run a program without privileges. As root a read-only folder is
// writable and RLIMIT_NPROC is not enforced, so the program runs under a user
// id of its own (unused, so that no other process counts against its limit).
std::string as_user() {
    if (geteuid() != 0)
        return "";
    std::string id = std::to_string(40000 + getpid() % 20000);
    return "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups";
}

class fault : public ::testing::TestWithParam<fault_case> {};

TEST_P(fault, run_ends_normally_with_every_test_once_and_says_what_went_wrong) {
    const fault_case &c = GetParam();
    if (*c.needs != '\0' && !have_command(c.needs))
        GTEST_SKIP() << c.needs << " is not installed";
    temporary_directory directory;
    std::string user = as_user();
    if (!user.empty() && std::string(c.script).find("$AS_USER") != std::string::npos) {
        // The other user must reach the fixture and write in the directory.
        std::filesystem::permissions(directory.path(), std::filesystem::perms::all);
        run_result probe = run_program(
            "/bin/sh", {"-c", "exec " + user + " sh -c 'test -x \"$0\" && test -w \"$1\"' \"$@\"",
                        "probe", fixture_path("six_tests_two_fail"), directory.path()});
        if (probe.exit_status != 0)
            GTEST_SKIP() << "cannot run the fixture as another user here (" << user
                         << "): is a folder on its path closed to others?";
    }
    run_options options;
    options.directory = directory.path();
    options.environment = {"AS_USER=" + user};
    if (!c.environment.empty())
        options.environment.push_back(c.environment);
    options.timeout = std::chrono::seconds(60);
    std::vector<std::string> arguments{"-u"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    run_result r =
        reliability::run_script(c.script, fixture_path("six_tests_two_fail"), arguments, options);

    ASSERT_FALSE(r.timed_out) << r;
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.exit_status, 0) << r;
    if (c.messages.empty()) {
        EXPECT_EQ(r.err, "");
    }
    for (const std::string &message : c.messages)
        EXPECT_NE(r.err.find(message), std::string::npos) << "missing: " << message << "\n" << r;

    switch (c.report) {
    case report_place::standard_output:
        expect_each_test_once(r.out);
        break;
    case report_place::logs:
        expect_each_test_once(all_logs_in(directory.path()));
        break;
    case report_place::lost:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(machine, fault, ::testing::ValuesIn(fault_cases),
                         [](const ::testing::TestParamInfo<fault_case> &info) {
                             return std::string(info.param.name);
                         });

TEST(fault_details, a_missing_save_folder_is_not_created_and_the_logs_are_still_removed) {
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    run_result r = run_fixture("six_tests_two_fail",
                               {"-u", "-p", "2", "-s", "missing/merged.log", "-r"}, options);
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(read_file(directory.path() + "/missing/merged.log"), "");
    EXPECT_TRUE(reliability::log_files_in(directory.path()).empty());
}

// Logs on a full disk (a file size limit, with SIGXFSZ ignored, fails writes
// as a full disk does): every log is cut, the main thread's in its summary.
// Each cut log ends its line in the merge, so the next one starts on its own,
// and the verdict is written again behind them from the run summary on, then
// a line that says the report is incomplete.
TEST(fault_details, logs_on_a_full_disk_give_the_whole_verdict_again_on_lines_of_its_own) {
    if (!have_command("prlimit"))
        GTEST_SKIP() << "prlimit is not installed";
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    run_result r = reliability::run_script("trap '' XFSZ && exec prlimit --fsize=100 \"$0\" \"$@\"",
                                           fixture_path("six_tests_two_fail"),
                                           {"-u", "-p", "2", "-o"}, options);
    ASSERT_TRUE(r.exited) << r;
    std::string out = normalise(r.out);
    for (const char *start :
         {"\n========== Running tests on thread[1] ", "\n========== Running tests on 2 threads\n"})
        EXPECT_EQ(count_of(out, start), 1u) << start << " in\n" << out;
    // The failed list is in the order in which the workers ended the tests.
    const std::string beta = "===== FAIL TEST(beta): test N\302\260 1|\n";
    const std::string delta = "===== FAIL TEST(delta): test N\302\260 3|\n";
    std::string verdict = "========== 6 tests ran on 2 threads. (<T> ms total)\n"
                          "===== PASS 4 tests\n"
                          "===== FAIL 2 tests, listed below:\n" +
                          beta + delta +
                          "==========\n"
                          "\n"
                          "2 FAILED TESTS \n"
                          "test_t: this report is incomplete: some of its lines could not be "
                          "written to the logs\n";
    ASSERT_GT(out.size(), verdict.size()) << out;
    std::string tail = out.substr(out.size() - verdict.size());
    if (tail != verdict)
        verdict.replace(verdict.find(beta), beta.size() + delta.size(), delta + beta);
    EXPECT_EQ(tail, verdict) << out;
    EXPECT_EQ(out[out.size() - verdict.size() - 1], '\n') << out;
}

TEST(fault_details, five_hundred_workers_report_in_index_order) {
    run_result r = run_fixture("six_tests_two_fail", {"-u", "-p", "500", "-o", "-r"});
    ASSERT_TRUE(r.exited) << r;
    std::size_t at = 0;
    for (int i = 0; i < 500; ++i) {
        std::string header = "========== Running tests on thread[" + std::to_string(i) + "] ";
        std::size_t found = r.out.find(header, at);
        ASSERT_NE(found, std::string::npos) << header;
        at = found;
    }
    EXPECT_EQ(count_of(r.out, " tests ran on thread["), 500u);
}

} // namespace
