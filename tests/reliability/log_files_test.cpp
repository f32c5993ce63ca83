// The files of a run in a folder that others share: a log never goes
// through a symbolic link or into a file that the run did not create, two
// copies of a program in one folder each keep their whole report, a test that
// changes folder moves no file of the run, the merge copies every byte, and
// closed standard descriptors are taken by neither a log nor a test's file.
#include "log_files.hpp"
#include "reliability_support.hpp"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

using namespace test_t_support;

namespace {

void write_file(const std::string &path, const std::string &text) {
    std::ofstream(path) << text;
}

// Runs in `directory` and comes back, so that the run folder is `directory`.
class in_folder {
  public:
    explicit in_folder(const std::string &directory) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
        test_t_internal::fix_run_folder();
    }
    ~in_folder() {
        test_t_internal::release_run_folder();
        std::filesystem::current_path(before_);
    }
    in_folder(const in_folder &) = delete;
    in_folder &operator=(const in_folder &) = delete;

  private:
    std::filesystem::path before_;
};

struct taken_name_case {
    const char *name;
    // Prepares the log name "log_a" in the folder; the content of "victim"
    // and of "log_a" itself (when a file) must stay as they are.
    void (*prepare)(const std::string &folder);
};

void PrintTo(const taken_name_case &c, std::ostream *os) {
    *os << c.name;
}

const taken_name_case taken_name_cases[] = {
    {"symbolic_link",
     [](const std::string &folder) {
         std::filesystem::create_symlink("victim", folder + "/log_a");
     }},
    {"dangling_symbolic_link",
     [](const std::string &folder) {
         std::filesystem::remove(folder + "/victim");
         std::filesystem::create_symlink("victim", folder + "/log_a");
     }},
    {"file_of_another_run",
     [](const std::string &folder) { write_file(folder + "/log_a", "another run's log\n"); }},
    {"file_and_first_variant",
     [](const std::string &folder) {
         write_file(folder + "/log_a", "another run's log\n");
         write_file(folder + "/log_a_1", "another run's log\n");
     }},
};

class taken_log_name : public ::testing::TestWithParam<taken_name_case> {};

TEST_P(taken_log_name, gets_a_unique_variant_and_touches_nothing_else) {
    temporary_directory directory;
    const std::string &folder = directory.path();
    write_file(folder + "/victim", "keep me\n");
    GetParam().prepare(folder);
    std::string before_a =
        std::filesystem::is_regular_file(folder + "/log_a") ? read_file(folder + "/log_a") : "";
    char name[256] = "log_a";
    {
        in_folder run(folder);
        FILE *log = test_t_internal::open_log(name, sizeof name, 0);
        ASSERT_NE(log, nullptr);
        std::fputs("this run's line\n", log);
        std::fclose(log);
    }
    std::string chosen = name;
    EXPECT_EQ(chosen.rfind("log_a_", 0), 0u) << chosen;
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "/" + chosen));
    EXPECT_EQ(read_file(folder + "/" + chosen), "this run's line\n");
    if (std::filesystem::exists(folder + "/victim")) {
        EXPECT_EQ(read_file(folder + "/victim"), "keep me\n");
    }
    if (!before_a.empty()) {
        EXPECT_EQ(read_file(folder + "/log_a"), before_a);
    }
}

INSTANTIATE_TEST_SUITE_P(names, taken_log_name, ::testing::ValuesIn(taken_name_cases),
                         [](const ::testing::TestParamInfo<taken_name_case> &info) {
                             return std::string(info.param.name);
                         });

TEST(free_log_name, is_used_as_it_is) {
    temporary_directory directory;
    char name[256] = "log_thread_0_id_7";
    in_folder run(directory.path());
    FILE *log = test_t_internal::open_log(name, sizeof name, 0);
    ASSERT_NE(log, nullptr);
    std::fclose(log);
    EXPECT_STREQ(name, "log_thread_0_id_7");
}

run_result run_hazards(const std::string &kind, const std::vector<std::string> &arguments,
                       const temporary_directory &directory) {
    run_options options;
    options.directory = directory.path();
    options.environment = {"LOG_KIND=" + kind};
    return run_fixture("log_file_hazards", arguments, options);
}

TEST(merge, copies_nul_bytes_to_standard_output_and_the_save_file) {
    temporary_directory directory;
    run_result r = run_hazards("nul", {"-u", "-p", "2", "-s", "merged.txt", "-r"}, directory);
    ASSERT_TRUE(r.exited) << r;
    const std::string line("before\0between\0after\n", 21);
    EXPECT_EQ(count_of(r.out, line), 1u) << r.out;
    std::string saved = read_file(directory.path() + "/merged.txt");
    EXPECT_EQ(count_of(saved, line), 1u) << saved;
    EXPECT_EQ(saved, r.out.substr(r.out.size() - saved.size()));
}

TEST(changed_folder, moves_no_log_and_no_save_file) {
    temporary_directory directory;
    run_result r = run_hazards("chdir", {"-u", "-p", "2", "-s", "merged.txt", "-r"}, directory);
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(reliability::log_files_in(directory.path()).empty());
    EXPECT_TRUE(reliability::log_files_in(directory.path() + "/moved").empty());
    EXPECT_FALSE(std::filesystem::exists(directory.path() + "/moved/merged.txt"));
    EXPECT_EQ(count_of(read_file(directory.path() + "/merged.txt"), "body of fails\n"), 1u);
}

// Without standard output, the first log would take descriptor 1 and receive
// the progress bar and the merge: each log must hold its own thread's lines.
TEST(closed_standard_output, is_not_taken_by_a_log) {
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    run_result r =
        reliability::run_script("exec \"$0\" \"$@\" >&-", fixture_path("log_file_hazards"),
                                {"-u", "-p", "2", "-o"}, options);
    ASSERT_TRUE(r.exited) << r;
    for (const std::string &name : reliability::log_files_in(directory.path())) {
        std::string log = read_file(directory.path() + "/" + name);
        EXPECT_EQ(count_of(log, "[#"), 0u) << name << ":\n" << log;
        if (name.rfind("log_principal_thread_", 0) == 0) {
            EXPECT_EQ(log.rfind("========== Running tests on 2 threads\n", 0), 0u) << log;
            EXPECT_EQ(count_of(log, "Running tests on thread["), 0u) << log;
        }
    }
}

struct mode_case {
    const char *name;
    std::vector<std::string> arguments;
};

void PrintTo(const mode_case &c, std::ostream *os) {
    *os << c.name;
}

const mode_case every_mode[] = {
    {"sequential", {"-u"}},
    {"parallel", {"-u", "-p", "2"}},
    {"ordered", {"-u", "-p", "2", "-o", "-s", "merged.txt", "-r"}},
};

std::string mode_name(const ::testing::TestParamInfo<mode_case> &info) {
    return info.param.name;
}

// Every file that the run names, given relative to the folder where it
// started, stays there when a test changes folder: the JUnit file, the
// verdict file, the trace, the premature exit file (created there and
// removed from there), and in an ordered run the logs and the save file.
class changed_folder_in_mode : public ::testing::TestWithParam<mode_case> {};

TEST_P(changed_folder_in_mode, keeps_every_file_of_the_run_in_the_starting_folder) {
    temporary_directory directory;
    const std::string &folder = directory.path();
    run_options options;
    options.directory = folder;
    options.environment = {"LOG_KIND=chdir", "TEST_PREMATURE_EXIT_FILE=running",
                           "TEST_T_VERDICT_FILE=verdict.txt", "TEST_T_TRACE=trace.json"};
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.push_back("--junit=report.xml");
    run_result r = run_fixture("log_file_hazards", arguments, options);
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(std::filesystem::is_directory(folder + "/moved")) << r.out;
    EXPECT_NE(read_file(folder + "/report.xml").find("<testcase name=\"fails\""),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "/moved/report.xml"));
    EXPECT_EQ(read_file(folder + "/verdict.txt").rfind("test_t verdict\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/moved/verdict.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/trace.json"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/moved/trace.json"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/running"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/moved/running"));
    EXPECT_TRUE(reliability::log_files_in(folder + "/moved").empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "/moved/merged.txt"));
}

INSTANTIATE_TEST_SUITE_P(modes, changed_folder_in_mode, ::testing::ValuesIn(every_mode), mode_name);

struct closed_case {
    const char *name;
    // The shell's redirections that close descriptors before the program
    // starts.
    const char *closing;
};

void PrintTo(const closed_case &c, std::ostream *os) {
    *os << c.name;
}

// With a standard descriptor closed at start, a file that a test opens would
// take it, and the report (or what is read from it) would go through the
// test's file: 0 to 2 are taken first, in every mode, so the file holds only
// what the test wrote into it.
class closed_descriptors : public ::testing::TestWithParam<std::tuple<mode_case, closed_case>> {};

TEST_P(closed_descriptors, are_not_taken_by_a_file_that_a_test_opens) {
    const auto &[mode, closed] = GetParam();
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    options.environment = {"LOG_KIND=open"};
    run_result r =
        reliability::run_script(std::string("exec \"$0\" \"$@\" ") + closed.closing,
                                fixture_path("log_file_hazards"), mode.arguments, options);
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(read_file(directory.path() + "/own.txt"), "the test's own line\n");
}

INSTANTIATE_TEST_SUITE_P(
    modes, closed_descriptors,
    ::testing::Combine(::testing::ValuesIn(every_mode),
                       ::testing::Values(closed_case{"output", ">&-"},
                                         closed_case{"output_and_error", ">&- 2>&-"},
                                         closed_case{"all_three", "<&- >&- 2>&-"})),
    [](const ::testing::TestParamInfo<std::tuple<mode_case, closed_case>> &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// Two copies at once in one folder, with address randomisation off where
// that can be done, so that their thread identities, and with them the log
// names, are likely the same.
TEST(two_copies_in_one_folder, each_keep_their_whole_report) {
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    options.timeout = std::chrono::seconds(60);
    const char *script = "run() { if setarch \"$(uname -m)\" -R true 2>/dev/null; then "
                         "setarch \"$(uname -m)\" -R \"$@\"; else \"$@\"; fi; }; "
                         "for copy in a b c d; do run \"$0\" -u -p 2 -o >$copy.txt & done; wait";
    run_result r = reliability::run_script(script, fixture_path("log_file_hazards"), {}, options);
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.err, "");
    for (const char *copy : {"a", "b", "c", "d"}) {
        std::string report = read_file(directory.path() + "/" + copy + ".txt");
        EXPECT_EQ(count_of(report, "body of passes\n"), 1u) << copy << ":\n" << report;
        EXPECT_EQ(count_of(report, "body of fails\n"), 1u) << copy << ":\n" << report;
        EXPECT_EQ(count_of(report, "===== PASS 2 tests\n"), 1u) << copy << ":\n" << report;
        EXPECT_EQ(count_of(report, "Running tests on thread["), 2u) << copy << ":\n" << report;
    }
    EXPECT_EQ(reliability::log_files_in(directory.path()).size(), 12u);
}

} // namespace
