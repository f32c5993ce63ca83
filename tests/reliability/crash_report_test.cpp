// A test body that dies of a fatal signal: the report written before the
// crash reaches its stream, standard error names the test and the signal, and
// the program ends by that same signal.
#include "reliability_support.hpp"

#include <csignal>

using namespace test_t_support;

namespace {

struct crash_case {
    const char *kind; // CRASH_KIND for the fixture
    int signal;
    const char *signal_text;
};

void PrintTo(const crash_case &c, std::ostream *os) {
    *os << c.kind;
}

const crash_case crash_cases[] = {
    {"null", SIGSEGV, "SIGSEGV (segmentation fault)"},
    {"stack", SIGSEGV, "SIGSEGV (segmentation fault)"},
    {"bus", SIGBUS, "SIGBUS (bus error)"},
    {"fpe", SIGFPE, "SIGFPE (arithmetic exception)"},
    {"ill", SIGILL, "SIGILL (illegal instruction)"},
    {"abort", SIGABRT, "SIGABRT (aborted)"},
};

run_result run_crashing_fixture(const crash_case &c, const temporary_directory &directory,
                                std::vector<std::string> arguments) {
    run_options options;
    options.directory = directory.path();
    options.environment = {std::string("CRASH_KIND=") + c.kind};
    options.timeout = std::chrono::seconds(60);
    arguments.insert(arguments.begin(), "-u");
    return reliability::run_into_file(fixture_path("crash_in_third_test"), arguments, options);
}

std::string message_for(const crash_case &c) {
    return std::string("test_t: ") + c.signal_text + " in TEST(crashes): test N\302\260 2|";
}

class crash_in_body : public ::testing::TestWithParam<crash_case> {};

TEST_P(crash_in_body, sequential_run_keeps_the_report_and_ends_by_the_signal) {
    const crash_case &c = GetParam();
    temporary_directory directory;
    run_result r = run_crashing_fixture(c, directory, {});
    ASSERT_FALSE(r.timed_out) << r;
    EXPECT_FALSE(r.exited) << r;
    EXPECT_EQ(r.signal, c.signal) << r;
    EXPECT_EQ(r.err, message_for(c) + "\n");
    // Everything up to the crashing test's own line, and nothing after it.
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "reliability/expected/crash_sequential.txt");
    EXPECT_TRUE(reliability::log_files_in(directory.path()).empty());
}

TEST_P(crash_in_body, ordered_parallel_run_leaves_every_log_flushed_on_disk) {
    const crash_case &c = GetParam();
    temporary_directory directory;
    run_result r = run_crashing_fixture(c, directory, {"-p", "2", "-o"});
    ASSERT_FALSE(r.timed_out) << r;
    EXPECT_FALSE(r.exited) << r;
    EXPECT_EQ(r.signal, c.signal) << r;

    int thread = r.err == message_for(c) + " on thread[0]\n"   ? 0
                 : r.err == message_for(c) + " on thread[1]\n" ? 1
                                                               : -1;
    ASSERT_NE(thread, -1) << r;

    // The other worker may not have started (and made its log) before the
    // crash; the main thread's log and the crashing worker's stay on disk.
    std::vector<std::string> logs = reliability::log_files_in(directory.path());
    std::string crashed_log_prefix = "log_thread_" + std::to_string(thread) + "_id_";
    std::size_t main_logs = 0;
    std::size_t crashed_logs = 0;
    std::string all_logs;
    for (const std::string &name : logs) {
        std::string content = read_file(directory.path() + "/" + name);
        all_logs += content;
        if (name.rfind("log_principal_thread_2_id_", 0) == 0) {
            ++main_logs;
            EXPECT_EQ(content, "========== Running tests on 2 threads\n");
        }
        if (name.rfind(crashed_log_prefix, 0) == 0) {
            ++crashed_logs;
            std::string last_lines = "====== RUN TEST(crashes): test N\302\260 2| on thread[" +
                                     std::to_string(thread) + "]\nline of the crashing test\n";
            ASSERT_GE(content.size(), last_lines.size());
            EXPECT_EQ(content.substr(content.size() - last_lines.size()), last_lines);
        }
    }
    EXPECT_EQ(main_logs, 1u);
    EXPECT_EQ(crashed_logs, 1u);
    EXPECT_LE(logs.size(), 3u);
    // The crashing test waits for the bodies of the first two, so their lines
    // were written before the crash and must be in a log, once.
    EXPECT_EQ(reliability::occurrences(all_logs, "line of the first test\n"), 1u) << all_logs;
    EXPECT_EQ(reliability::occurrences(all_logs, "line of the second test\n"), 1u) << all_logs;
    EXPECT_EQ(reliability::occurrences(all_logs, " Value of 2: 2\n"), 1u) << all_logs;
    EXPECT_EQ(reliability::occurrences(all_logs, "line of the crashing test\n"), 1u) << all_logs;
}

INSTANTIATE_TEST_SUITE_P(signals, crash_in_body, ::testing::ValuesIn(crash_cases),
                         [](const ::testing::TestParamInfo<crash_case> &info) {
                             return std::string(info.param.kind);
                         });

} // namespace
