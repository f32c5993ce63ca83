// Helpers for tests that run a program and compare its whole output with an
// expected text kept in the repository.
#ifndef TEST_T_SUPPORT_HPP
#define TEST_T_SUPPORT_HPP

#include <gtest/gtest.h>

#include <chrono>
#include <iosfwd>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace test_t_support {

// A directory of its own under $TMPDIR (or /tmp), removed with everything in
// it when the object goes.
class temporary_directory {
  public:
    temporary_directory();
    ~temporary_directory();
    temporary_directory(const temporary_directory &) = delete;
    temporary_directory &operator=(const temporary_directory &) = delete;

    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

struct run_options {
    // Where the program runs; empty: a fresh temporary directory that is
    // removed when the program has ended.
    std::string directory;
    // "NAME=value" entries added to the inherited environment (without
    // NO_COLOR, GTEST_COLOR, GTEST_FILTER and GTEST_OUTPUT); a name given
    // here replaces the inherited one.
    std::vector<std::string> environment;
    // argv[0]; empty: the program's file name without its directory, so that
    // texts that show it do not depend on the build folder.
    std::string argv0;
    // The program is killed after this long.
    std::chrono::seconds timeout{120};
    // What the program reads on its standard input; without it, /dev/null.
    std::optional<std::string> input;
};

struct run_result {
    std::string out;
    std::string err;
    bool exited = false;  // ended through exit or a return from main
    int exit_status = -1; // meaningful when exited
    int signal = 0;       // the signal that ended it, 0 when it exited
    bool timed_out = false;
    std::string directory; // where it ran (gone already when it was temporary)
};

// Prints how the program ended and its standard error, for failure messages.
std::ostream &operator<<(std::ostream &os, const run_result &result);

run_result run_program(const std::string &program, const std::vector<std::string> &arguments = {},
                       const run_options &options = {});

// The path of a fixture program built by test_t_add_fixture(name ...).
std::string fixture_path(const std::string &name);

run_result run_fixture(const std::string &name, const std::vector<std::string> &arguments = {},
                       const run_options &options = {});

// Replaces what changes from one run to the next, and nothing else: elapsed
// times in "(... ms)", "(... s)", "(... ns)" and their "total" forms become
// "(<T> ms)" and so on; thread identities after "==threadID== " and in the log
// names log_thread_<i>_id_<ID> and log_principal_thread_<N>_id_<ID> become
// <ID>.
std::string normalise(const std::string &text);

// The form in which texts are stored in expected files: the escape byte 0x1B
// becomes the two characters \e, other control bytes except line feed and
// tab become \xNN. Everything else, UTF-8 included, stays as it is.
std::string make_escapes_visible(const std::string &text);

// Compares the whole of `actual` (after make_escapes_visible) with the file
// `expected_file`, a path relative to the tests/ folder of the source tree.
// On a mismatch the result carries a line diff. With TEST_T_UPDATE_GOLDEN=1 in
// the environment the file is rewritten instead and the comparison succeeds.
::testing::AssertionResult matches_golden(const std::string &actual,
                                          const std::string &expected_file);

// EXPECT_TRUE(matches_golden(actual, expected_file)) reported at the caller.
#define EXPECT_MATCHES_GOLDEN(actual, expected_file)                                               \
    EXPECT_TRUE(::test_t_support::matches_golden((actual), (expected_file)))

// The same as a function, for callers that do not need their own line in the
// failure message.
void expect_matches_golden(const std::string &actual, const std::string &expected_file);

// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::string &path);

// The lines of a text without their line feeds; a last line without one
// counts too.
std::vector<std::string> lines_of(const std::string &text);

// One fixture run whose whole report is compared with an expected file, for
// tables of golden cases.
struct report_case {
    const char *fixture;
    std::vector<std::string> arguments;
    const char *expected_file;
};

// Names the case by its expected file in test names and failure messages.
inline void PrintTo(const report_case &c, std::ostream *os) {
    *os << c.expected_file;
}

// How often `part` occurs in `text`, overlapping occurrences included.
std::size_t count_of(const std::string &text, const std::string &part);

} // namespace test_t_support

#endif
