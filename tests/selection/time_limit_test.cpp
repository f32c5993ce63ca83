// TEST_T_TIMEOUT: a test that runs past the limit ends the run with its name,
// the report so far and a timed-out testcase; TEST_PREMATURE_EXIT_FILE exists
// while a run is under way and only an early end leaves it behind; a run
// stopped by SIGTERM names its running test in the JUnit file too; what
// stood at the premature exit file's name before the run stays as it was.
#include "test_t_support.hpp"

#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using namespace test_t_support;

namespace {

// Runs the hangs_in_third_test fixture as a separate process and checks what it reports and leaves
// on disk when a time limit or SIGTERM stops it, or when it reaches its end. The time_limit tests
// go through run_limited, which gathers the output, the JUnit text and the state of the premature
// exit file into one value. The existing_case table instead puts something at that file's path
// first and inspects it after the run. NO_HANG=1 in the environment gives the runs that must
// complete.
bool exists(const std::string &path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

void write_file(const std::string &path, const std::string &text) {
    std::ofstream(path) << text;
}

struct limited_run {
    run_result result;
    std::string junit;
    bool premature_exit_file_left;
};

// The JUnit file is read and the exit file looked up while the local directory object is still
// alive; callers get only these results, never the paths.
limited_run run_limited(const std::vector<std::string> &arguments,
                        const std::vector<std::string> &environment) {
    temporary_directory directory;
    std::string junit = directory.path() + "/report.xml";
    std::string premature = directory.path() + "/premature_exit";
    run_options options;
    options.directory = directory.path();
    options.environment = environment;
    options.environment.push_back("TEST_PREMATURE_EXIT_FILE=" + premature);
    // A backstop well above the limits under test (0.5 s and 30 s): if the fixture fails to stop
    // itself, run_program kills it and the test fails instead of hanging.
    options.timeout = std::chrono::seconds(60);
    std::vector<std::string> argv = arguments;
    argv.push_back("--junit=" + junit);
    run_result r = run_fixture("hangs_in_third_test", argv, options);
    return {r, read_file(junit), exists(premature)};
}

TEST(time_limit, ends_the_run_naming_the_test_and_keeps_the_report_so_far) {
    limited_run run = run_limited({"-u"}, {"TEST_T_TIMEOUT=0.5"});
    EXPECT_TRUE(run.result.exited && run.result.exit_status == 1) << run.result;
    // regex_match must cover all of standard error, so one extra line fails the test. The pattern
    // takes 0.500 to 0.599 s as the moment of stopping. The bytes \302\260 are the degree sign in
    // UTF-8.
    EXPECT_TRUE(std::regex_match(
        run.result.err, std::regex("test_t: TEST\\(hangs\\): test N\302\260 2\\| ran past the "
                                   "time limit of 0\\.500 s: stopped after 0\\.5[0-9]{2} s\n")))
        << run.result.err;
    EXPECT_MATCHES_GOLDEN(normalise(run.result.out), "selection/expected/time_limit_report.txt");
    EXPECT_TRUE(run.premature_exit_file_left);
}

TEST(time_limit, leaves_the_stopped_test_in_the_junit_file_as_timed_out) {
    limited_run run = run_limited({"-u"}, {"TEST_T_TIMEOUT=0.5"});
    // Measured times differ from run to run, so each becomes "*" before the exact comparisons
    // below.
    std::string document =
        std::regex_replace(run.junit, std::regex("time=\"[0-9.]+\""), "time=\"*\"");
    // The count is 3, not the 4 of a full run: two finished tests and the stopped one, which
    // counts as an error and not as a failure.
    EXPECT_NE(document.find("<testsuite name=\"hangs_in_third_test\" tests=\"3\" failures=\"0\" "
                            "errors=\"1\" skipped=\"0\" time=\"*\">"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("    <testcase name=\"hangs\" classname=\"hangs_in_third_test\" "
                            "time=\"*\">\n      <error type=\"timeout\" message=\"ran past the "
                            "time limit of 0.500 s\"/>\n    </testcase>\n"),
              std::string::npos)
        << document;
    EXPECT_EQ(document.find("never_reached"), std::string::npos) << document;
}

TEST(time_limit, names_the_thread_of_a_parallel_run_and_merges_its_logs) {
    limited_run run = run_limited({"-u", "-p", "2", "-o"}, {"TEST_T_TIMEOUT=0.5"});
    EXPECT_TRUE(run.result.exited && run.result.exit_status == 1) << run.result;
    // Either of the two threads may pick up the hanging test, hence [01]. regex_search leaves the
    // end of the message open.
    EXPECT_TRUE(std::regex_search(
        run.result.err,
        std::regex("^test_t: TEST\\(hangs\\): test N\302\260 2\\| on thread\\[[01]\\] "
                   "ran past the time limit of 0\\.500 s: stopped after ")))
        << run.result.err;
    // The heading of the unfinished test must reach standard output even though its thread never
    // got to the end of it.
    EXPECT_NE(run.result.out.find("====== RUN TEST(hangs): test N\302\260 2| on thread["),
              std::string::npos)
        << run.result.out;
    EXPECT_NE(run.junit.find("<error type=\"timeout\""), std::string::npos) << run.junit;
}

TEST(time_limit, that_no_test_reaches_changes_nothing_and_the_exit_file_goes) {
    limited_run run = run_limited({"-u"}, {"TEST_T_TIMEOUT=30", "NO_HANG=1"});
    EXPECT_TRUE(run.result.exited && run.result.exit_status == 0) << run.result;
    EXPECT_EQ(run.result.err, "");
    EXPECT_NE(run.result.out.find("===== PASS 4 tests\n"), std::string::npos) << run.result.out;
    EXPECT_FALSE(run.premature_exit_file_left);
    EXPECT_EQ(run.junit.find("<error"), std::string::npos) << run.junit;
}

// The members are plain function pointers, so the lambdas in the table can capture nothing and get
// all they need through folder and path.
struct existing_case {
    const char *name;
    // Puts something at `path` before the run; `folder` holds it.
    void (*prepare)(const std::string &folder, const std::string &path);
    // Whether what is at `path` after the run is what prepare put there.
    bool (*untouched)(const std::string &folder, const std::string &path);
};

void PrintTo(const existing_case &c, std::ostream *os) {
    *os << c.name;
}

const existing_case existing_cases[] = {
    {"empty_directory",
     [](const std::string &, const std::string &path) { mkdir(path.c_str(), 0700); },
     [](const std::string &, const std::string &path) {
         struct stat info {};
         return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
     }},
    {"file_of_someone_else",
     [](const std::string &, const std::string &path) { write_file(path, "keep me\n"); },
     [](const std::string &, const std::string &path) { return read_file(path) == "keep me\n"; }},
    {"symbolic_link",
     [](const std::string &folder, const std::string &path) {
         write_file(folder + "/victim", "keep me\n");
         // A relative target is resolved from the link's own folder, so this names folder/victim
         // whatever the working directory is.
         symlink("victim", path.c_str());
     },
     [](const std::string &folder, const std::string &path) {
         struct stat info {};
         // lstat looks at the link itself; stat would follow it and S_ISLNK would never hold.
         // Reading the victim shows that nothing was written through the link.
         return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
                read_file(folder + "/victim") == "keep me\n";
     }},
    {"dangling_symbolic_link",
     [](const std::string &, const std::string &path) { symlink("nowhere", path.c_str()); },
     [](const std::string &folder, const std::string &path) {
         struct stat info {};
         // Opening a dangling link for writing with O_CREAT but not O_EXCL creates its target, so
         // the target must still be missing after the run.
         return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
                !exists(folder + "/nowhere");
     }},
};

// Only a premature exit file that the run created is removed at its end:
// whatever stood there before stays as it was, and the run goes on.
class premature_exit_file_taken : public ::testing::TestWithParam<existing_case> {};

TEST_P(premature_exit_file_taken, is_left_as_it_was) {
    temporary_directory directory;
    const std::string path = directory.path() + "/premature_exit";
    GetParam().prepare(directory.path(), path);
    run_options options;
    options.directory = directory.path();
    // The run has to end normally here, because that is when a premature exit file of its own
    // would be removed.
    options.environment = {"NO_HANG=1", "TEST_PREMATURE_EXIT_FILE=" + path};
    run_result r = run_fixture("hangs_in_third_test", {"-u"}, options);
    EXPECT_TRUE(r.exited && r.exit_status == 0) << r;
    EXPECT_NE(r.out.find("===== PASS 4 tests\n"), std::string::npos) << r.out;
    // The comparison is exact: the notice appears once, alone, and the exit status stays 0.
    EXPECT_EQ(r.err, "test_t: the premature exit file " + path +
                         " exists already; this run leaves it as it is\n");
    EXPECT_TRUE(GetParam().untouched(directory.path(), path));
}

INSTANTIATE_TEST_SUITE_P(existing, premature_exit_file_taken, ::testing::ValuesIn(existing_cases),
                         [](const ::testing::TestParamInfo<existing_case> &info) {
                             // The name becomes part of the test's name, so entries in the table
                             // need distinct names made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

TEST(termination, leaves_the_running_test_in_the_junit_file_as_terminated) {
    temporary_directory directory;
    std::string junit = directory.path() + "/report.xml";
    // The fixture runs in the background so that the shell can signal it by its process id. The
    // second of sleep gives it time to get into the hanging test before SIGTERM arrives.
    std::string script = "'" + fixture_path("hangs_in_third_test") + "' -u -j '" + junit +
                         "' > /dev/null & child=$!; sleep 1; kill -TERM $child; wait $child";
    run_result r = run_program("/bin/sh", {"-c", script});
    // For a child ended by SIGTERM, wait returns 128 + 15 = 143. As the last command it sets the
    // shell's own status, so r.exited describes the shell, not the fixture.
    EXPECT_TRUE(r.exited && r.exit_status == 128 + 15) << r;
    std::string document = read_file(junit);
    EXPECT_NE(document.find("<testcase name=\"hangs\" classname=\"hangs_in_third_test\" time=\""),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("      <error type=\"terminated\" message=\"stopped by SIGTERM "
                            "(terminated)\"/>\n"),
              std::string::npos)
        << document;
    // A test that finished before the signal must be kept in the file as well.
    EXPECT_NE(document.find("<testcase name=\"quick\""), std::string::npos) << document;
}

} // namespace
