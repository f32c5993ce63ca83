// A termination signal after the last test, while the run writes what
// finishes its report: the merge of an ordered run's logs onto standard
// output and into the save file, or the JUnit file. The signal waits for the
// write, which the run completes before it ends by that signal; a write that
// cannot complete (it goes to a pipe that nobody reads) ends the run after a
// deadline, and a second signal ends it at once: standard error then says the
// write is incomplete and names the logs, which are kept.
#include "reliability_support.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

using namespace test_t_support;

namespace {

constexpr std::size_t tests = 10;
constexpr std::size_t lines_per_test = 4000;
const std::string test_line = " of test ";

run_options options_in(const temporary_directory &directory, const std::string &trigger,
                       bool twice) {
    run_options options;
    options.directory = directory.path();
    options.environment = reliability::sanitizers_for_early_ends();
    if (!trigger.empty())
        options.environment.push_back("TERM_WHEN=" + trigger);
    if (twice)
        options.environment.push_back("TERM_TWICE=1");
    options.timeout = std::chrono::seconds(120);
    return options;
}

// The program's standard output goes to `fifo`, which the shell holds open
// for reading without ever reading it: the report's last write stalls once
// the pipe is full.
run_result run_into_a_stalled_pipe(const std::vector<std::string> &arguments,
                                   const run_options &options) {
    return reliability::run_script("mkfifo stalled && exec 3<>stalled && exec \"$0\" \"$@\" "
                                   ">stalled",
                                   fixture_path("terminated_at_the_end"), arguments, options);
}

// The program writes the file `fifo` (a pipe) while a reader copies it into
// `copy`: the reader takes one byte, sends the program SIGTERM, then copies
// the rest, so the signal always comes while the write is under way. The
// program's standard output goes to report.txt.
run_result run_with_a_reader(const std::string &fifo, const std::string &copy,
                             const std::vector<std::string> &arguments,
                             const run_options &options) {
    std::string reader = "timeout 60 sh -c 'dd bs=1 count=1 2>/dev/null; kill -TERM \"$1\"; "
                         "cat; : >reader.done' reader $$ <" +
                         fifo + " >" + copy + " &";
    run_result r = reliability::run_script(
        "mkfifo " + fifo + " && { " + reader + " } && exec \"$0\" \"$@\" >report.txt",
        fixture_path("terminated_at_the_end"), arguments, options);
    r.out = read_file(options.directory + "/report.txt");
    // The reader has copied everything once the program has closed the pipe.
    for (int i = 0; i < 6000 && !std::filesystem::exists(options.directory + "/reader.done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return r;
}

void expect_completed_first(const run_result &r, const std::string &what_end) {
    EXPECT_EQ(r.signal, SIGTERM) << r;
    std::string first_line = r.err.substr(0, r.err.find('\n') + 1);
    const std::string writing = "test_t: SIGTERM (terminated) while writing ";
    const std::string end = what_end + ", which was completed first\n";
    EXPECT_EQ(first_line.rfind(writing, 0), 0u) << r;
    ASSERT_GE(first_line.size(), end.size()) << r;
    EXPECT_EQ(first_line.substr(first_line.size() - end.size()), end) << r;
    EXPECT_EQ(r.err, first_line) << r;
}

TEST(sigterm_in_the_merge, waits_for_the_whole_merge_on_standard_output_and_in_the_save_file) {
    temporary_directory directory;
    run_result r =
        run_with_a_reader("merged.fifo", "merged.txt", {"-u", "-p", "2", "-s", "merged.fifo", "-r"},
                          options_in(directory, "", false));
    ASSERT_FALSE(r.timed_out) << r;
    expect_completed_first(r, "the merge of the logs");
    std::string saved = read_file(directory.path() + "/merged.txt");
    EXPECT_EQ(count_of(r.out, test_line), tests * lines_per_test);
    EXPECT_EQ(count_of(saved, test_line), tests * lines_per_test);
    EXPECT_EQ(count_of(saved, "===== PASS 10 tests\n"), 1u);
    ASSERT_LE(saved.size(), r.out.size());
    EXPECT_TRUE(r.out.compare(r.out.size() - saved.size(), saved.size(), saved) == 0);
    // Complete, the merge lets -r remove the logs.
    EXPECT_EQ(reliability::log_files_in(directory.path()).size(), 0u);
}

// Standard error's three lines: the signal, the cut write, the kept logs.
// The logs named are on disk and hold the whole report; the save file holds
// a part of the merge.
TEST(sigterm_in_the_merge, that_stalls_names_it_incomplete_and_keeps_the_logs) {
    for (bool twice : {false, true}) {
        temporary_directory directory;
        run_result r = run_into_a_stalled_pipe({"-u", "-p", "2", "-s", "merged.txt", "-r"},
                                               options_in(directory, "merged.txt", twice));
        ASSERT_FALSE(r.timed_out) << r;
        EXPECT_EQ(r.signal, SIGTERM) << r;
        std::vector<std::string> logs = reliability::log_files_in(directory.path());
        ASSERT_EQ(logs.size(), 3u) << r;
        std::string expected_err =
            "test_t: SIGTERM (terminated) while writing the merge of the logs\n"
            "test_t: the merge of the logs is incomplete\n"
            "test_t: the logs of this run are kept in " +
            directory.path() + ": ";
        std::string merged;
        for (std::size_t i = 0; i < logs.size(); ++i) {
            // In the order of the merge: the workers', then the main thread's.
            const std::string &name = logs[(i + 1) % logs.size()];
            expected_err += (i == 0 ? "" : ", ") + name;
            merged += read_file(directory.path() + "/" + name);
        }
        EXPECT_EQ(r.err, expected_err + "\n") << "twice: " << twice;
        // The deadline (or the second signal) ended the run before the
        // fixture sent the signal again.
        EXPECT_FALSE(std::filesystem::exists(directory.path() + "/signal_sent_again"));
        EXPECT_EQ(count_of(merged, test_line), tests * lines_per_test);
        EXPECT_EQ(count_of(merged, "===== PASS 10 tests\n"), 1u);
        std::string saved = read_file(directory.path() + "/merged.txt");
        EXPECT_EQ(merged.compare(0, saved.size(), saved), 0);
    }
}

TEST(sigterm_in_the_junit_file, waits_for_the_whole_file) {
    temporary_directory directory;
    run_result r = run_with_a_reader("out.fifo", "out.xml", {"-u", "-j", "out.fifo"},
                                     options_in(directory, "", false));
    ASSERT_FALSE(r.timed_out) << r;
    expect_completed_first(r, "out.fifo");
    std::string xml = read_file(directory.path() + "/out.xml");
    EXPECT_EQ(count_of(xml, "<testcase "), tests);
    EXPECT_EQ(count_of(xml, test_line), tests * lines_per_test);
    const std::string end = "</testsuites>\n";
    ASSERT_GE(xml.size(), end.size());
    EXPECT_EQ(xml.substr(xml.size() - end.size()), end);
}

TEST(sigterm_in_the_junit_file, that_stalls_names_it_incomplete) {
    temporary_directory directory;
    run_options options = options_in(directory, "out.fifo", false);
    run_result r = reliability::run_script(
        "mkfifo out.fifo && exec 3<>out.fifo && exec \"$0\" \"$@\" >report.txt",
        fixture_path("terminated_at_the_end"), {"-u", "-j", "out.fifo"}, options);
    ASSERT_FALSE(r.timed_out) << r;
    EXPECT_EQ(r.signal, SIGTERM) << r;
    std::string first = "test_t: SIGTERM (terminated) while writing the JUnit file ";
    std::string cut = "test_t: the JUnit file ";
    ASSERT_EQ(count_of(r.err, "\n"), 2u) << r;
    EXPECT_EQ(r.err.rfind(first, 0), 0u) << r;
    EXPECT_NE(r.err.find("out.fifo\n" + cut), std::string::npos) << r;
    EXPECT_EQ(r.err.substr(r.err.size() - std::string("out.fifo is incomplete\n").size()),
              "out.fifo is incomplete\n")
        << r;
    EXPECT_FALSE(std::filesystem::exists(directory.path() + "/signal_sent_again"));
    // The report itself was complete before the file was begun.
    std::string report = read_file(directory.path() + "/report.txt");
    EXPECT_EQ(count_of(report, "===== PASS 10 tests\n"), 1u);
}

} // namespace
