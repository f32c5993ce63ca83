// The harness that every report test stands on: running programs, the
// normalisation of run-dependent text and the comparison with expected files.
#include "test_t_support.hpp"

#include <csignal>
#include <cstdlib>
#include <fstream>

using namespace test_t_support;

namespace {

// Tests the helpers against real /bin/sh runs and a small sample file. A table feeds normalise
// with texts to change and texts to leave alone. The run_program tests let short shell scripts
// print their own directory, environment, input or argv[0], so the captured output proves what the
// child received. The golden tests check both the verdict and the wording of the message, and
// those that expect a mismatch are skipped while expected files may be rewritten.
struct normalise_case {
    const char *input;
    const char *expected;
};

// GoogleTest finds this by argument type and uses it to print the parameter; otherwise it would
// show the raw bytes of the two pointers.
void PrintTo(const normalise_case &c, std::ostream *os) {
    *os << make_escapes_visible(c.input);
}

class normalise_table : public ::testing::TestWithParam<normalise_case> {};

TEST_P(normalise_table, replaces_only_what_changes_between_runs) {
    EXPECT_EQ(normalise(GetParam().input), GetParam().expected);
}

// The last two cases guard against matching too much: "(12 ms ago)" has more than " total" between
// unit and parenthesis, "(3 m)" has no listed unit, "1.5 ms" has no parentheses and "log_thread_3"
// lacks the "_id_" part.
INSTANTIATE_TEST_SUITE_P(
    cases, normalise_table,
    ::testing::Values(
        normalise_case{"from X (0.012345 ms)\n\n", "from X (<T> ms)\n\n"},
        normalise_case{"from X (1.500000 s)\n", "from X (<T> s)\n"},
        normalise_case{"from X (1234 ns)\n", "from X (<T> ns)\n"},
        normalise_case{"from X (-17 ns)\n", "from X (<T> ns)\n"},
        normalise_case{"3 tests ran. (0.5 ms total)\n", "3 tests ran. (<T> ms total)\n"},
        normalise_case{"ran. (2.000001 s total) \n", "ran. (<T> s total) \n"},
        normalise_case{"ran. (99 ns total)\n", "ran. (<T> ns total)\n"},
        normalise_case{"==threadID== 140245 \n", "==threadID== <ID> \n"},
        normalise_case{"log_thread_3_id_140245 log_principal_thread_4_id_77",
                       "log_thread_3_id_<ID> log_principal_thread_4_id_<ID>"},
        // Everything else stays: numbers outside these places, other units.
        normalise_case{"Value of a: 4 (12 ms ago) (3 m) 1.5 ms",
                       "Value of a: 4 (12 ms ago) (3 m) 1.5 ms"},
        normalise_case{"thread[3] log_thread_3 (x ms)", "thread[3] log_thread_3 (x ms)"}));

// Carriage return and 0x01 become \x0D and \x01, while tab, line feed and the two UTF-8 bytes
// \302\260 pass through unchanged.
TEST(make_escapes_visible, shows_escape_and_control_bytes_only) {
    EXPECT_EQ(make_escapes_visible("\033[0;32mok\033[0m\t\n\r\x01 N\302\260"),
              "\\e[0;32mok\\e[0m\t\n\\x0D\\x01 N\302\260");
}

TEST(run_program, captures_both_streams_and_the_exit_status) {
    run_result r = run_program("/bin/sh", {"-c", "printf out; printf err >&2; exit 3"});
    EXPECT_EQ(r.out, "out");
    EXPECT_EQ(r.err, "err");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_status, 3);
    EXPECT_EQ(r.signal, 0);
}

TEST(run_program, reports_the_signal_that_ended_the_program) {
    // $$ is the shell's own process id, so the child that run_program waits for is the one that
    // dies.
    run_result r = run_program("/bin/sh", {"-c", "kill -TERM $$"});
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.signal, SIGTERM);
}

TEST(run_program, runs_in_a_fresh_directory_that_is_removed_afterwards) {
    run_result r = run_program("/bin/sh", {"-c", "pwd; ls -A | wc -l"});
    // pwd gives the first line and the count of directory entries the second, so "0" shows that
    // the program started in an empty directory.
    EXPECT_EQ(r.out, r.directory + "\n0\n");
    EXPECT_FALSE(std::ifstream(r.directory).good());
}

TEST(run_program, runs_in_the_given_directory_and_leaves_its_files) {
    // Owned by the test rather than by run_program, so the file is still there to be read after
    // the run.
    temporary_directory dir;
    run_options options;
    options.directory = dir.path();
    run_program("/bin/sh", {"-c", "echo kept > file"}, options);
    EXPECT_EQ(read_file(dir.path() + "/file"), "kept\n");
}

TEST(run_program, passes_extra_environment_and_argv0) {
    run_options options;
    options.environment = {"TEST_T_SAMPLE=one", "HOME=/nowhere"};
    options.argv0 = "named";
    // With no operand after the script, sh -c takes $0 from argv[0], which makes the chosen name
    // visible.
    run_result r = run_program("/bin/sh", {"-c", "echo $TEST_T_SAMPLE $HOME $0"}, options);
    EXPECT_EQ(r.out, "one /nowhere named\n");
}

TEST(run_program, feeds_the_given_input_and_otherwise_an_empty_one) {
    run_options options;
    std::string large(200000, 'x');
    // The explicit length 4 keeps the zero byte, at which a plain literal would end. With the
    // 200000 bytes after it the output exceeds the 65536-byte buffer of collect, so it has to be
    // joined from several reads.
    options.input = std::string("a\0b\n", 4) + large;
    run_result r = run_program("/bin/sh", {"-c", "cat"}, options);
    EXPECT_EQ(r.out, *options.input);
    EXPECT_EQ(run_program("/bin/sh", {"-c", "cat"}).out, "");
}

TEST(run_program, argv0_defaults_to_the_file_name) {
    run_result r = run_program("/bin/sh", {"-c", "echo $0"});
    EXPECT_EQ(r.out, "sh\n");
}

TEST(run_program, kills_a_program_that_runs_too_long) {
    run_options options;
    options.timeout = std::chrono::seconds(1);
    // exec puts sleep in the shell's place, so the kill hits sleep itself and leaves no child
    // behind that runs on.
    run_result r = run_program("/bin/sh", {"-c", "exec sleep 30"}, options);
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.signal, SIGKILL);
}

TEST(matches_golden, accepts_the_same_text_in_visible_form) {
    // The actual text has real escape and tab bytes; the sample file holds the escape as \e and
    // the tab unchanged.
    EXPECT_MATCHES_GOLDEN("first line\n\033[0;32mgreen\033[0m and a tab\there\n",
                          "support/expected/harness_sample.txt");
}

TEST(matches_golden, shows_a_line_diff_on_mismatch) {
    // Skips for any value of the variable, even one that wouldn't trigger a rewrite.
    if (std::getenv("TEST_T_UPDATE_GOLDEN") != nullptr)
        GTEST_SKIP() << "would rewrite the sample";
    ::testing::AssertionResult r =
        matches_golden("first line\nsecond  \n", "support/expected/harness_sample.txt");
    ASSERT_FALSE(r);
    std::string message = r.message();
    // The number is padded to five places after the sign and a blank. \e comes from
    // make_escapes_visible and \t from the diff, as the stored text still has a real tab.
    EXPECT_NE(message.find("-     2 | \\e[0;32mgreen\\e[0m and a tab\\there$"), std::string::npos)
        << message;
    EXPECT_NE(message.find("+     2 | second  $"), std::string::npos) << message;
    // The unchanged first line is shown because it lies within two rows of the change.
    EXPECT_NE(message.find("\n      1 | first line$\n"), std::string::npos) << message;
}

TEST(matches_golden, names_a_missing_file) {
    if (std::getenv("TEST_T_UPDATE_GOLDEN") != nullptr)
        GTEST_SKIP() << "would create the file";
    ::testing::AssertionResult r = matches_golden("x", "support/expected/no_such_file.txt");
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("no_such_file.txt is missing"), std::string::npos);
}

} // namespace
