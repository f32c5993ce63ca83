// Per-thread logs: where each line lands, the order of the merge, the save
// file, removal, plain output, and logs or save files that cannot be made.
#include "report_text.hpp"
#include "test_t_support.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace test_t_support;
using namespace parallel_report;

namespace {

// The directory iterator gives its entries in no fixed order, so the names are sorted here.
// Expected lists compared with the result must be written in byte order too.
std::vector<std::string> files_in(const std::string &directory) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The log names with the thread identities replaced, sorted.
std::vector<std::string> normalised_files_in(const std::string &directory) {
    // The sorting happens before the identities are replaced. That order still holds afterwards
    // because the thread index stands before the identity in a log's name.
    std::vector<std::string> names;
    for (const std::string &name : files_in(directory))
        names.push_back(normalise(name));
    return names;
}

// Rebuilds from the files the text that the merge should have printed: workers 0 to N-1, then the
// main thread, whose log carries the index N. A log that is absent adds nothing, so the result is
// empty once the logs have been removed.
std::string logs_concatenated(const std::string &directory, std::size_t workers) {
    std::string text;
    std::vector<std::string> names = files_in(directory);
    for (std::size_t i = 0; i <= workers; ++i) {
        // With three workers the prefixes are log_thread_0_id_, log_thread_1_id_, log_thread_2_id_
        // and log_principal_thread_3_id_. Ending the prefix in "_id_" keeps index 1 from also
        // matching index 10.
        std::string prefix = i < workers ? "log_thread_" + std::to_string(i) + "_id_"
                                         : "log_principal_thread_" + std::to_string(i) + "_id_";
        for (const std::string &name : names)
            if (name.rfind(prefix, 0) == 0)
                text += read_file(directory + "/" + name);
    }
    return text;
}

TEST(merge, shows_the_logs_of_one_worker_then_the_main_thread_in_colour) {
    run_result r = run_fixture("mixed_verdicts", {"-p", "1", "-o"});
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.err, "");
    // The bar in front of the merge is cut off first, so the golden file holds the report alone. A
    // single worker gives the tests a fixed order, which a comparison of the whole text needs.
    EXPECT_MATCHES_GOLDEN(normalise(split_at_merge(r.out).merged),
                          "parallel/expected/mixed_verdicts_one_worker_ordered.txt");
}

class merged_blocks : public ::testing::TestWithParam<std::vector<std::string>> {};

// Worker blocks 0..N-1, each whole, then the main thread's log: its header
// directly before the run summary. A test body's lines sit in the block of the
// worker that ran the test, right after the test's start line.
TEST_P(merged_blocks, come_in_index_order_with_every_line_in_its_threads_block) {
    // The patterns below describe lines without colour codes, so -u is part of each run.
    std::vector<std::string> arguments{"-u", "-p", "4"};
    arguments.insert(arguments.end(), GetParam().begin(), GetParam().end());
    run_result r = run_fixture("many_tests", arguments);
    ASSERT_EQ(r.exit_status, 0) << r;
    std::vector<std::string> lines = lines_of(split_at_merge(r.out).merged);

    static const std::regex header(R"(========== Running tests on thread\[(\d+)\] .*)");
    static const std::regex names_thread(R"(.*on thread\[(\d+)\].*)");
    static const std::regex body(R"(body line of case_(\d+))");
    static const std::regex run_line(R"(====== RUN TEST\(case_(\d+)\).*)");
    // Starting at -1 lets the same check, block + 1, demand that the first header is that of
    // worker 0.
    long block = -1;
    long last_run = -1;
    // The line count stands for "not found": if the run header never comes, main_log + 1 is past
    // the end and the ASSERT_LT below stops the test.
    std::size_t main_log = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (lines[i] == "========== Running tests on 4 threads") {
            main_log = i;
            break;
        }
        // The header has to be tried before names_thread, which would match it as well and compare
        // it with the block that is just ending.
        if (std::regex_match(lines[i], m, header)) {
            EXPECT_EQ(std::stol(m[1]), block + 1) << "block order at line " << i;
            block = std::stol(m[1]);
        } else if (std::regex_match(lines[i], m, body)) {
            EXPECT_EQ(std::stol(m[1]), last_run) << "body line " << i << " after another test";
        } else if (std::regex_match(lines[i], m, names_thread)) {
            EXPECT_EQ(std::stol(m[1]), block) << "line " << i << ": " << lines[i];
        }
        // This is a separate test, not another branch, because a start line also names its thread:
        // it has to pass the block check above and also be remembered for the body line that
        // follows.
        if (std::regex_match(lines[i], m, run_line))
            last_run = std::stol(m[1]);
    }
    // Each header had to be one higher than the last, so ending at 3 means that the blocks 0, 1, 2
    // and 3 were all seen.
    EXPECT_EQ(block, 3);
    ASSERT_LT(main_log + 1, lines.size());
    EXPECT_EQ(lines[main_log + 1].rfind("========== 40 tests ran on 4 threads. (", 0), 0u)
        << lines[main_log + 1];
    // The main thread's log speaks of the run as a whole. A line naming a single thread here would
    // have strayed out of a worker's block.
    for (std::size_t i = main_log + 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("on thread["), std::string::npos) << lines[i];
    EXPECT_EQ(parse(r.out).started_on.size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(ordered_by, merged_blocks,
                         ::testing::Values(std::vector<std::string>{"-o"},
                                           std::vector<std::string>{"-s", "merged"}),
                         [](const ::testing::TestParamInfo<std::vector<std::string>> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the options cannot be used as they are. The list with one
                             // element is {"-o"}, the one with two is {"-s", "merged"}.
                             return info.param.size() == 1 ? "o" : "s";
                         });

TEST(save_file, holds_the_merged_text_and_is_emptied_first) {
    temporary_directory dir;
    // Bytes of this text left before or after the new report would make the comparison with
    // out.merged fail. The stream is a temporary, so the file is closed before the program starts.
    std::string old_text(100000, 'x');
    { std::ofstream(dir.path() + "/merged") << old_text; }
    run_options options;
    options.directory = dir.path();
    run_result r = run_fixture("mixed_verdicts", {"-p", "2", "-s", "merged"}, options);
    ASSERT_EQ(r.exit_status, 0) << r;
    ordered_output out = split_at_merge(r.out);
    EXPECT_EQ(out.direct.rfind("\r[", 0), 0u) << "-s alone draws the bar";
    // Without this check, a run that printed no merge and saved an empty file would pass the
    // comparison below.
    EXPECT_FALSE(out.merged.empty());
    EXPECT_EQ(read_file(dir.path() + "/merged"), out.merged);
}

struct files_case {
    std::vector<std::string> options;
    std::vector<std::string> files_left;
    // False covers two situations: the logs exist but are empty, as in a run without -o or -s, or
    // -r has removed them. Either way logs_concatenated returns an empty string.
    bool logs_hold_the_report;
};

// GoogleTest finds this function by argument lookup and uses it to describe the parameter in its
// messages.
void PrintTo(const files_case &c, std::ostream *os) {
    for (const std::string &option : c.options)
        *os << option << ' ';
}

class files_left : public ::testing::TestWithParam<files_case> {};

TEST_P(files_left, after_a_run_on_three_workers) {
    temporary_directory dir;
    run_options options;
    options.directory = dir.path();
    std::vector<std::string> arguments{"-u", "-p", "3"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    run_result r = run_fixture("mixed_verdicts", arguments, options);
    ASSERT_EQ(r.exit_status, 0) << r;
    // The whole listing is compared, so an unexpected extra file fails the test just as a missing
    // one does.
    EXPECT_EQ(normalised_files_in(dir.path()), GetParam().files_left);
    std::string logs = logs_concatenated(dir.path(), 3);
    if (GetParam().logs_hold_the_report) {
        EXPECT_EQ(logs, split_at_merge(r.out).merged);
    } else {
        EXPECT_EQ(logs, "");
    }
}

std::string files_case_name(const ::testing::TestParamInfo<files_case> &info) {
    std::string name;
    // Only the switches go into the name, without their dash: {"-s", "merged", "-r"} becomes
    // "s_r", leaving out the file name.
    for (const std::string &option : info.param.options)
        if (option[0] == '-')
            name += (name.empty() ? "" : "_") + option.substr(1);
    return name.empty() ? "no_option" : name;
}

// The main thread's log stands first because files_in sorts the names and "log_p" comes before
// "log_t".
const std::vector<std::string> all_logs{"log_principal_thread_3_id_<ID>", "log_thread_0_id_<ID>",
                                        "log_thread_1_id_<ID>", "log_thread_2_id_<ID>"};

// The first row shows that the logs are created even when the report goes straight to standard
// output. The last shows that -r takes away the logs but leaves the save file.
INSTANTIATE_TEST_SUITE_P(options, files_left,
                         ::testing::Values(files_case{{}, all_logs, false},
                                           files_case{{"-o"}, all_logs, true},
                                           files_case{{"-r"}, {}, false},
                                           files_case{{"-o", "-r"}, {}, false},
                                           files_case{{"-s", "merged", "-r"}, {"merged"}, false}),
                         files_case_name);

struct merge_target {
    const char *name;
    // The file name is appended directly, so the script ends in ">report.txt", ">>report.txt" or
    // "| cat >report.txt".
    const char *redirection; // of the program's standard output, to report.txt
    bool keeps_earlier_text; // report.txt starts with "earlier text\n"
};

void PrintTo(const merge_target &c, std::ostream *os) {
    *os << c.name;
}

class merge_into : public ::testing::TestWithParam<merge_target> {};

// The merge copies each log's bytes in the kernel where it can; a file open
// for appending (where it cannot) and a pipe get the same bytes, and so does
// the save file. The logs (2.7 MB, 1,000 tests of 100 lines) take many pieces.
TEST_P(merge_into, gives_every_byte_of_the_logs_in_order_and_saves_the_same) {
    temporary_directory dir;
    { std::ofstream(dir.path() + "/report.txt") << "earlier text\n"; }
    run_options options;
    options.directory = dir.path();
    // After -c and the script, the shell takes the next argument as $0 and the rest as "$@". The
    // fixture's path and options thus reach the program without being split or expanded by the
    // shell.
    std::string script = std::string("exec \"$0\" \"$@\" ") + GetParam().redirection + "report.txt";
    run_result r = run_program("/bin/sh",
                               {"-c", script, fixture_path("thousand_tests_hundred_lines"), "-u",
                                "-p", "3", "-s", "merged"},
                               options);
    ASSERT_TRUE(r.exited && r.exit_status == 0) << r;
    std::string out = read_file(dir.path() + "/report.txt");
    std::string before = GetParam().keeps_earlier_text ? "earlier text\n" : "";
    // When nothing is kept, before is empty and this comparison of zero characters holds. For
    // appending, it shows that the merge did not overwrite the start of the file.
    ASSERT_EQ(out.compare(0, before.size(), before), 0) << out.substr(0, 100);
    std::string logs = logs_concatenated(dir.path(), 3);
    // This rules out a comparison of two empty or tiny texts, which would say nothing about a copy
    // made in many pieces.
    EXPECT_GT(logs.size(), 2000000u);
    std::string merged = split_at_merge(out.substr(before.size())).merged;
    // The equality is tested inside EXPECT_TRUE so that a failure prints the two sizes and not
    // megabytes of text.
    EXPECT_TRUE(merged == logs) << merged.size() << " bytes merged, " << logs.size()
                                << " in the logs";
    EXPECT_TRUE(read_file(dir.path() + "/merged") == logs);
}

INSTANTIATE_TEST_SUITE_P(standard_output, merge_into,
                         ::testing::Values(merge_target{"file", ">", false},
                                           merge_target{"file_open_for_appending", ">>", true},
                                           merge_target{"pipe", "| cat >", false}),
                         [](const ::testing::TestParamInfo<merge_target> &info) {
                             return std::string(info.param.name);
                         });

TEST(sequential_run, ignores_o_s_and_r_creates_no_file_and_draws_no_bar) {
    temporary_directory dir;
    run_options options;
    options.directory = dir.path();
    // This run has neither the other options nor the temporary folder; it supplies the output that
    // the run below must reproduce.
    run_result plain = run_fixture("mixed_verdicts", {"-u"});
    run_result r = run_fixture("mixed_verdicts", {"-u", "-o", "-s", "merged", "-r"}, options);
    ASSERT_EQ(r.exit_status, 0) << r;
    // Neither a log nor the save file "merged" may appear, since without -p the run stays
    // sequential.
    EXPECT_TRUE(files_in(dir.path()).empty());
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_EQ(normalise(r.out), normalise(plain.out));
}

TEST(plain_report, has_no_escape_byte_on_screen_in_the_logs_or_in_the_save_file) {
    for (bool plain : {false, true}) {
        temporary_directory dir;
        run_options options;
        options.directory = dir.path();
        std::vector<std::string> arguments{"-p", "2", "-s", "merged"};
        if (plain)
            arguments.push_back("-u");
        run_result r = run_fixture("mixed_verdicts", arguments, options);
        ASSERT_EQ(r.exit_status, 0) << r;
        std::string logs = logs_concatenated(dir.path(), 2);
        // An empty text holds no escape byte, so with -u missing logs would otherwise pass the
        // check below.
        ASSERT_FALSE(logs.empty());
        // Without -u every one of them carries colour, so the check can fail.
        EXPECT_EQ(r.out.find('\033') == std::string::npos, plain);
        EXPECT_EQ(logs.find('\033') == std::string::npos, plain);
        EXPECT_EQ(read_file(dir.path() + "/merged").find('\033') == std::string::npos, plain);
    }
}

TEST(save_file, in_a_missing_folder_gives_a_message_and_the_merge_is_printed_only) {
    temporary_directory dir;
    run_options options;
    options.directory = dir.path();
    run_result r =
        run_fixture("mixed_verdicts", {"-u", "-p", "2", "-s", "missing/merged", "-r"}, options);
    ASSERT_EQ(r.exit_status, 0) << r;
    // The failed save gives a single line, and the exit status above stays 0, so a save file that
    // cannot be opened does not fail the run.
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("missing/merged"), std::string::npos) << r.err;
    // With -r the logs are gone as well, so an empty folder also shows that the missing folder was
    // not created.
    EXPECT_TRUE(files_in(dir.path()).empty());
    report rep = parse(split_at_merge(r.out).merged);
    EXPECT_EQ(rep.started_on.size(), 5u);
    EXPECT_EQ(rep.run_tests, 5u);
    EXPECT_EQ(rep.run_passed, 3u);
    EXPECT_EQ(rep.run_failed, 2u);
}

// Where no log can be created each thread reports on standard output: one
// message on standard error, every test once, the summary at the end.
void expect_run_without_logs(const run_result &r, std::size_t tests, std::size_t threads) {
    // A fatal assertion leaves only this function, which must return void for it. The caller
    // carries on with its own checks after the call.
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    // All the threads lack a log, yet only one message is written, and it names the main thread's
    // log.
    EXPECT_EQ(count_of(r.err, "cannot create log file log_principal_thread_"), 1u) << r.err;
    report rep = parse(r.out);
    EXPECT_EQ(rep.started_on.size(), tests);
    // The map is keyed by description, so a test that ran twice shows up as two verdicts under one
    // key.
    for (const auto &[description, verdicts] : rep.verdicts)
        EXPECT_EQ(verdicts.size(), 1u) << description;
    EXPECT_EQ(rep.workers.size(), threads);
    EXPECT_EQ(rep.run_tests, tests);
    EXPECT_EQ(rep.run_passed + rep.run_failed, tests);
    EXPECT_EQ(rep.failed_total, rep.run_failed);
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_FALSE(lines.empty());
    // The blank at the end belongs to the line: with two failures it reads "2 FAILED TESTS ".
    EXPECT_EQ(lines.back(), std::to_string(rep.run_failed) + " FAILED TESTS ");
}

// Room for a few logs only: the threads that got one report there, the others
// on standard output, and no test is lost or run twice.
TEST(no_log_file, for_the_threads_that_find_no_file_descriptor_left) {
    // A limit of 8 allows the descriptors 0 to 7, and the standard streams normally take three of
    // them. At most five are left for the nine logs of eight workers and the main thread.
    run_result r = run_program("/bin/sh", {"-c", "ulimit -n 8 && exec \"$0\" \"$@\"",
                                           fixture_path("many_tests"), "-u", "-p", "8", "-o"});
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_EQ(count_of(r.err, "(Too many open files)"), 1u) << r.err;
    // The whole output is parsed, not only the part after the split, because the threads without a
    // log wrote their lines before the merge.
    report rep = parse(r.out);
    EXPECT_EQ(rep.started_on.size(), 40u);
    for (const auto &[description, verdicts] : rep.verdicts)
        EXPECT_EQ(verdicts.size(), 1u) << description;
    EXPECT_EQ(rep.workers.size(), 8u);
    EXPECT_EQ(rep.run_tests, 40u);
    EXPECT_EQ(rep.run_passed, 32u);
    EXPECT_EQ(rep.run_failed, 8u);
}

TEST(no_log_file, when_the_working_folder_has_been_removed) {
    run_result r = run_fixture("removed_working_folder", {"-u", "-p", "3", "-o", "-r"});
    expect_run_without_logs(r, 3, 3);
}

TEST(no_log_file, in_a_read_only_folder) {
    temporary_directory dir;
    run_options options;
    options.directory = dir.path();
    // Mode 0555 takes write permission from the owner too, so a log cannot be created here by an
    // ordinary user.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    run_result r;
    if (geteuid() != 0) {
        r = run_fixture("mixed_verdicts", {"-u", "-p", "3", "-o"}, options);
    } else {
        // The superuser writes into read-only folders; a user without that
        // privilege is needed for the folder to stop anyone.
        run_result probe = run_program(
            "/bin/sh",
            {"-c",
             "command -v setpriv >/dev/null && exec setpriv --reuid=nobody --regid=nogroup "
             "--clear-groups /bin/sh -c 'test -x \"$0\" && ! touch probe 2>/dev/null' \"$0\"",
             fixture_path("mixed_verdicts")},
            options);
        // The probe gives 0 only if setpriv exists, the other user can execute the fixture, and
        // that user's touch fails. If one of these does not hold, the run could not show what this
        // test is about.
        if (probe.exit_status != 0)
            GTEST_SKIP() << "cannot run the fixture as a user who may not write the folder: "
                         << probe;
        // Going through env lets setpriv be looked up in PATH.
        r = run_program("/usr/bin/env",
                        {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                         fixture_path("mixed_verdicts"), "-u", "-p", "3", "-o"},
                        options);
    }
    expect_run_without_logs(r, 5, 3);
    // The superuser running the test can list the folder, and so can its owner, since 0555 keeps
    // read and search permission.
    EXPECT_TRUE(files_in(dir.path()).empty());
    chmod(dir.path().c_str(), 0700);
}

} // namespace
