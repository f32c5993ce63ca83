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
    {"stdio", SIGSEGV, "SIGSEGV (segmentation fault)"},
    // Flushing waits for the deadline of the handler, 2 seconds; with SIGALRM
    // blocked in every thread too.
    {"output_held", SIGSEGV, "SIGSEGV (segmentation fault)"},
    {"output_held_alarm_blocked", SIGSEGV, "SIGSEGV (segmentation fault)"},
    {"bus", SIGBUS, "SIGBUS (bus error)"},
    {"fpe", SIGFPE, "SIGFPE (arithmetic exception)"},
    {"ill", SIGILL, "SIGILL (illegal instruction)"},
    {"abort", SIGABRT, "SIGABRT (aborted)"},
};

run_result run_crashing_fixture(const crash_case &c, const temporary_directory &directory,
                                std::vector<std::string> arguments) {
    run_options options;
    options.directory = directory.path();
    options.environment = reliability::sanitizers_for_early_ends();
    options.environment.push_back(std::string("CRASH_KIND=") + c.kind);
    options.timeout = std::chrono::seconds(60);
    arguments.insert(arguments.begin(), "-u");
    return reliability::run_into_file(fixture_path("crash_in_third_test"), arguments, options);
}

std::string message_for(const crash_case &c) {
    return std::string("test_t: ") + c.signal_text + " in TEST(crashes): test N\302\260 2|";
}

// The worker named by the first line of standard error of a run on two
// workers, -1 for another line.
int thread_in_message(const crash_case &c, const std::string &err) {
    std::string first = err.substr(0, err.find('\n') + 1);
    for (int thread = 0; thread < 2; ++thread) {
        if (first == message_for(c) + " on thread[" + std::to_string(thread) + "]\n")
            return thread;
    }
    return -1;
}

// The crashing test waits for the bodies of the first two, so their lines were
// written before the crash and must have reached their stream, once.
void expect_lines_before_the_crash(const std::string &report) {
    for (const char *line : {"line of the first test\n", "line of the second test\n",
                             " Value of 2: 2\n", "line of the crashing test\n"})
        EXPECT_EQ(count_of(report, line), 1u) << line << "in\n" << report;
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

TEST_P(crash_in_body, ordered_parallel_run_merges_the_logs_and_keeps_them_despite_remove) {
    const crash_case &c = GetParam();
    temporary_directory directory;
    run_result r = run_crashing_fixture(c, directory, {"-p", "2", "-o", "-r"});
    ASSERT_FALSE(r.timed_out) << r;
    EXPECT_FALSE(r.exited) << r;
    EXPECT_EQ(r.signal, c.signal) << r;

    int thread = thread_in_message(c, r.err);
    ASSERT_NE(thread, -1) << r;

    // The other worker may not have started (and made its log) before the
    // crash; the main thread's log and the crashing worker's stay on disk,
    // and the second line of standard error names them.
    std::vector<std::string> logs = reliability::log_files_in(directory.path());
    std::string kept = "test_t: the logs of this run are kept in " + directory.path() + ":";
    std::string crashed_log_prefix = "log_thread_" + std::to_string(thread) + "_id_";
    std::size_t main_logs = 0;
    std::size_t crashed_logs = 0;
    std::string all_logs;
    for (const std::string &name : logs) {
        std::string content = read_file(directory.path() + "/" + name);
        all_logs += content;
        bool must_be_named = name.rfind("log_principal_thread_2_id_", 0) == 0 ||
                             name.rfind(crashed_log_prefix, 0) == 0;
        if (must_be_named) {
            EXPECT_NE(r.err.find(name), std::string::npos) << name << " not named in\n" << r.err;
        }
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
    EXPECT_EQ(count_of(r.err, "\n"), 2u) << r.err;
    EXPECT_NE(r.err.find("\n" + kept + " log_"), std::string::npos) << r.err;
    expect_lines_before_the_crash(all_logs);
    // Standard output has the logs merged behind the progress bar's line.
    expect_lines_before_the_crash(r.out);
    // The first block starts at the start of a line: after the bar's last
    // frame, or first when the bar had drawn nothing yet; never after an empty
    // line. Later blocks follow their predecessor's own last lines.
    std::size_t first_block = r.out.find("========== Running tests on thread[");
    ASSERT_NE(first_block, std::string::npos) << r.out;
    if (first_block > 0) {
        EXPECT_EQ(r.out[first_block - 1], '\n') << r.out;
        if (first_block > 1)
            EXPECT_NE(r.out[first_block - 2], '\n') << r.out;
        else
            ADD_FAILURE() << "an empty line before the merged logs:\n" << r.out;
    }
    std::string main_log_last = "\n========== Running tests on 2 threads\n";
    ASSERT_GE(r.out.size(), main_log_last.size());
    EXPECT_EQ(r.out.substr(r.out.size() - main_log_last.size()), main_log_last);
}

TEST_P(crash_in_body, shared_output_parallel_run_keeps_the_report_and_ends_by_the_signal) {
    const crash_case &c = GetParam();
    temporary_directory directory;
    run_result r = run_crashing_fixture(c, directory, {"-p", "2"});
    ASSERT_FALSE(r.timed_out) << r;
    EXPECT_FALSE(r.exited) << r;
    EXPECT_EQ(r.signal, c.signal) << r;
    EXPECT_NE(thread_in_message(c, r.err), -1) << r;
    expect_lines_before_the_crash(r.out);
    EXPECT_EQ(count_of(r.out, "====== RUN TEST(crashes): test N\302\260 2|"), 1u);
}

// The waits of the run (the progress bar, the flush watch, the flush deadline
// of a crash) never call the program's sleep, which the framework exports as
// a busy wait of whole seconds; here the program's own sleep ends it with 99.
TEST(framework_waits, never_call_sleep) {
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    options.environment = reliability::sanitizers_for_early_ends();
    options.environment.push_back("CRASH_KIND=output_held_alarm_blocked");
    options.timeout = std::chrono::seconds(60);
    run_result r = reliability::run_into_file(fixture_path("crash_with_sleep_trapped"),
                                              {"-u", "-p", "2", "-o"}, options);
    ASSERT_FALSE(r.timed_out) << r;
    EXPECT_EQ(r.signal, SIGSEGV) << r;
    EXPECT_EQ(count_of(r.err, "sleep was called"), 0u) << r;
}

INSTANTIATE_TEST_SUITE_P(signals, crash_in_body, ::testing::ValuesIn(crash_cases),
                         [](const ::testing::TestParamInfo<crash_case> &info) {
                             return std::string(info.param.kind);
                         });

} // namespace
