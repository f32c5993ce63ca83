// A run that ends before its end: a termination signal from outside, exit()
// inside a test or on a thread that a test started, a SIGKILL, a stack
// overflow on a thread that a test started; and a fork in a test, which must
// not end anything. The report written so far reaches its stream once, the
// logs of an ordered run are merged onto standard output and kept (whatever
// -r says) and named, standard error says where the run stopped, and the
// program ends by the same signal, or with status 1 after exit().
#include "reliability_support.hpp"

#include <csignal>

using namespace test_t_support;

namespace {

const std::string ending_test = "TEST(ends): test N\302\260 2|";

struct end_case {
    const char *name;
    const char *kind; // END_KIND for the fixture
    bool ordered;     // -p 2 -o -r, or a sequential run
    int signal;       // the signal that ends the program, 0 when it exits
    int exit_status;
    // The first line on standard error up to the end of the test's name, and
    // what ends it; "{thread}" stands for " on thread[<i>]" in an ordered run.
    std::string message;
    std::string message_end;
};

void PrintTo(const end_case &c, std::ostream *os) {
    *os << c.name;
}

std::string thread_part(bool ordered) {
    return ordered ? " on thread[" : "";
}

const end_case end_cases[] = {
    {"sigterm", "signal:15", false, SIGTERM, 0, "test_t: SIGTERM (terminated) while running ",
     " s"},
    {"sigint", "signal:2", false, SIGINT, 0, "test_t: SIGINT (interrupted) while running ", " s"},
    {"sighup", "signal:1", false, SIGHUP, 0, "test_t: SIGHUP (hang-up) while running ", " s"},
    {"sigquit", "signal:3", false, SIGQUIT, 0, "test_t: SIGQUIT (quit) while running ", " s"},
    {"sigterm_ordered", "signal:15", true, SIGTERM, 0,
     "test_t: SIGTERM (terminated) while running ", " s"},
    {"sigint_ordered", "signal:2", true, SIGINT, 0, "test_t: SIGINT (interrupted) while running ",
     " s"},
    {"exit", "exit", false, 0, 1, "test_t: the program ended inside ", " before the run finished"},
    {"exit_ordered", "exit", true, 0, 1, "test_t: the program ended inside ",
     " before the run finished"},
    {"quick_exit", "quick_exit", false, 0, 1, "test_t: the program ended inside ",
     " before the run finished"},
    {"quick_exit_ordered", "quick_exit", true, 0, 1, "test_t: the program ended inside ",
     " before the run finished"},
    {"exit_on_a_thread_of_the_test", "thread_exit", false, 0, 1,
     "test_t: the program ended while running ", " before the run finished"},
    {"exit_on_a_thread_of_the_test_ordered", "thread_exit", true, 0, 1,
     "test_t: the program ended while running ", " before the run finished"},
};

run_result run_ending_fixture(const char *kind, bool ordered,
                              const temporary_directory &directory) {
    run_options options;
    options.directory = directory.path();
    options.environment = reliability::sanitizers_for_early_ends();
    // A forked child ends without the parent's threads, whose blocks the
    // leak checker would report from the child.
    if (std::string(kind) == "fork")
        options.environment[0] += ":detect_leaks=0";
    options.environment.push_back(std::string("END_KIND=") + kind);
    options.timeout = std::chrono::seconds(60);
    std::vector<std::string> arguments{"-u"};
    if (ordered)
        arguments.insert(arguments.end(), {"-p", "2", "-o", "-r"});
    return reliability::run_into_file(fixture_path("ends_inside_a_test"), arguments, options);
}

// The lines written before the end reach the report once; the run summary
// is never written.
void expect_the_report_up_to_the_end(const std::string &report) {
    for (const char *line : {"line of the first test\n", "line of the second test\n",
                             " Value of 2: 2\n", "line of the ending test\n"})
        EXPECT_EQ(count_of(report, line), 1u) << line << "in\n" << report;
    EXPECT_EQ(count_of(report, "====== RUN " + ending_test), 1u) << report;
    EXPECT_EQ(count_of(report, " tests ran. ("), 0u) << report;
    EXPECT_EQ(count_of(report, " tests ran on 2 threads. ("), 0u) << report;
}

// In an ordered run: the second line of standard error names the kept logs,
// which are on disk, the main thread's and the ending worker's among them.
void expect_logs_kept_and_named(const std::string &err, const temporary_directory &directory) {
    std::string kept = "\ntest_t: the logs of this run are kept in " + directory.path() + ": log_";
    EXPECT_NE(err.find(kept), std::string::npos) << err;
    EXPECT_EQ(count_of(err, "\n"), 2u) << err;
    std::vector<std::string> logs = reliability::log_files_in(directory.path());
    EXPECT_GE(logs.size(), 2u);
    std::string all_logs;
    for (const std::string &name : logs) {
        all_logs += read_file(directory.path() + "/" + name);
        if (name.rfind("log_principal_thread_2_id_", 0) == 0) {
            EXPECT_NE(err.find(name), std::string::npos) << name << " not named in\n" << err;
        }
    }
    expect_the_report_up_to_the_end(all_logs);
}

class run_ends_early : public ::testing::TestWithParam<end_case> {};

TEST_P(run_ends_early, keeps_the_report_and_says_where_it_stopped) {
    const end_case &c = GetParam();
    temporary_directory directory;
    run_result r = run_ending_fixture(c.kind, c.ordered, directory);
    ASSERT_FALSE(r.timed_out) << r;
    if (c.signal != 0) {
        EXPECT_FALSE(r.exited) << r;
        EXPECT_EQ(r.signal, c.signal) << r;
    } else {
        EXPECT_TRUE(r.exited) << r;
        EXPECT_EQ(r.exit_status, c.exit_status) << r;
    }
    std::string first_line = r.err.substr(0, r.err.find('\n'));
    std::string named = c.message + ending_test + thread_part(c.ordered);
    EXPECT_EQ(first_line.rfind(named, 0), 0u) << r;
    ASSERT_GE(first_line.size(), c.message_end.size()) << r;
    EXPECT_EQ(first_line.substr(first_line.size() - c.message_end.size()), c.message_end) << r;
    expect_the_report_up_to_the_end(r.out);
    if (c.ordered) {
        expect_logs_kept_and_named(r.err, directory);
    } else {
        EXPECT_EQ(count_of(r.err, "\n"), 1u) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(ends, run_ends_early, ::testing::ValuesIn(end_cases),
                         [](const ::testing::TestParamInfo<end_case> &info) {
                             return std::string(info.param.name);
                         });

// _exit() runs no handler: the status is the program's, and what reached the
// stream is all there is. Every failure is flushed, so the report holds the
// run up to the ending test's failed check, on standard output or, in an
// ordered run, in the ending thread's kept log.
TEST(underscore_exit, keeps_the_report_up_to_the_last_failure) {
    const std::string failure = " Value of 4: 4\n";
    for (bool ordered : {false, true}) {
        temporary_directory directory;
        run_result r = run_ending_fixture("_exit", ordered, directory);
        ASSERT_TRUE(r.exited) << r;
        EXPECT_EQ(r.exit_status, 0) << r;
        EXPECT_EQ(r.err, "") << r;
        if (!ordered) {
            expect_the_report_up_to_the_end(r.out);
            EXPECT_EQ(count_of(r.out, failure), 1u) << r.out;
            continue;
        }
        std::string ending_log;
        for (const std::string &name : reliability::log_files_in(directory.path())) {
            std::string log = read_file(directory.path() + "/" + name);
            if (log.find("====== RUN " + ending_test) != std::string::npos)
                ending_log = log;
        }
        EXPECT_EQ(count_of(ending_log, "line of the ending test\n"), 1u) << ending_log;
        EXPECT_EQ(count_of(ending_log, failure), 1u) << ending_log;
    }
}

// With -s, the save file holds what the merge wrote onto standard output.
TEST(save_file, holds_the_merge_after_an_early_end) {
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    options.environment = reliability::sanitizers_for_early_ends();
    options.environment.push_back("END_KIND=signal:15");
    options.timeout = std::chrono::seconds(60);
    run_result r = reliability::run_into_file(fixture_path("ends_inside_a_test"),
                                              {"-u", "-p", "2", "-s", "merged.txt", "-r"}, options);
    ASSERT_FALSE(r.timed_out) << r;
    EXPECT_EQ(r.signal, SIGTERM) << r;
    std::string saved = read_file(directory.path() + "/merged.txt");
    expect_the_report_up_to_the_end(saved);
    ASSERT_LE(saved.size(), r.out.size());
    EXPECT_EQ(r.out.substr(r.out.size() - saved.size()), saved);
}

// exit() on a worker used to release the test list under the other worker's
// hands now and then; it must end the same way every time.
TEST(exit_in_a_test, never_crashes_the_runner) {
    for (int round = 0; round < 20; ++round) {
        temporary_directory directory;
        run_result r = run_ending_fixture("exit", true, directory);
        ASSERT_TRUE(r.exited) << "round " << round << "\n" << r;
        ASSERT_EQ(r.exit_status, 1) << "round " << round << "\n" << r;
    }
}

// A child forked by a test writes its own line and exits; the parent's
// buffered report is written once, by the parent, and the run goes on.
class fork_in_a_test : public ::testing::TestWithParam<bool> {};

TEST_P(fork_in_a_test, writes_the_report_once_and_the_run_goes_on) {
    temporary_directory directory;
    run_result r = run_ending_fixture("fork", GetParam(), directory);
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.err, "");
    for (const char *line :
         {"line of the first test\n", "line of the second test\n", "line of the ending test\n",
          "line of the child\n", "line of the fourth test\n", "===== PASS 3 tests\n"})
        EXPECT_EQ(count_of(r.out, line), 1u) << line << "in\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(runs, fork_in_a_test, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "ordered" : "sequential");
                         });

// SIGKILL cannot be caught: what was written a flush period before it is on
// disk, the start line of the test that was killed included.
TEST(sigkill, loses_at_most_the_last_flush_period) {
    for (bool ordered : {false, true}) {
        temporary_directory directory;
        run_result r = run_ending_fixture("kill", ordered, directory);
        ASSERT_FALSE(r.timed_out) << r;
        EXPECT_EQ(r.signal, SIGKILL) << r;
        std::string report = r.out;
        if (ordered) {
            report.clear();
            for (const std::string &name : reliability::log_files_in(directory.path()))
                report += read_file(directory.path() + "/" + name);
        }
        expect_the_report_up_to_the_end(report);
    }
}

// A stack overflow on a thread that a test started names that test.
TEST(stack_overflow, on_a_thread_of_the_test_names_the_test) {
    for (bool ordered : {false, true}) {
        temporary_directory directory;
        run_result r = run_ending_fixture("thread_stack", ordered, directory);
        ASSERT_FALSE(r.timed_out) << r;
        EXPECT_EQ(r.signal, SIGSEGV) << r;
        std::string first_line = r.err.substr(0, r.err.find('\n') + 1);
        EXPECT_EQ(first_line, "test_t: SIGSEGV (segmentation fault) in " + ending_test +
                                  ", on a thread that it started\n")
            << r;
        expect_the_report_up_to_the_end(r.out);
        if (ordered)
            expect_logs_kept_and_named(r.err, directory);
    }
}

} // namespace

namespace {

// A handler that the program installs before the run, and a signal that it
// ignores, stay as they are: the run goes on and passes.
TEST(own_handlers, stay_in_place) {
    for (bool parallel : {false, true}) {
        std::vector<std::string> arguments{"-u"};
        if (parallel)
            arguments.insert(arguments.end(), {"-p", "2"});
        run_options options;
        options.environment = reliability::sanitizers_for_early_ends();
        run_result r = run_fixture("keeps_own_handlers", arguments, options);
        ASSERT_TRUE(r.exited) << r;
        EXPECT_EQ(r.exit_status, 0) << r;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(count_of(r.out, "===== PASS 2 tests\n"), 1u) << r.out;
    }
}

} // namespace
