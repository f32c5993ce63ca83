// The options added beside the eight one-letter options: each is recognised
// only as spelled in the table of option_words.cpp, so that an ordinary word
// (--jobs, --long, --fast) never selects one of them. A word that is in no
// row and whose letter is none of the eight is skipped, as any unknown
// option is. /work/notes/options.md says how to add a word.
#ifndef TEST_T_OPTION_WORDS_HPP
#define TEST_T_OPTION_WORDS_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_t_internal {

// How a word takes its value.
enum class word_value {
    none,            // the word alone: --list
    equals_or_next,  // --filter=PATTERN, or --filter PATTERN
    equals,          // --gtest_filter=PATTERN only
    optional_equals, // --gtest_brief alone, or --gtest_brief=1
};

struct option_word {
    const char *spelling;
    word_value value;
    // What the value is, for the messages: "a pattern", "the name of a file".
    const char *what;
    // Takes the value: a pointer into the argument vector, null when the
    // word came without one (word_value::none and optional_equals). False
    // refuses the command line, `error` saying why.
    bool (*take)(char *value, std::string &error);
};

// What the added words set beside the globals of the public header (-f, -j
// and -l set test_t_filter, test_t_junit_file and test_t_list). Fresh at
// each parse_options.
struct word_options {
    // The first word that could not be used: the run is refused with it.
    std::string error;
    // --gtest_* words that no row knows, each named on standard error.
    std::vector<std::string> skipped;

    // ---- GoogleTest's words ----
    // --gtest_list_tests: the list in GoogleTest's format.
    bool googletest_list = false;
    // test_t_filter came from --gtest_filter: its patterns name tests as
    // GoogleTest does, Suite.Name (a one-part TEST(name) is test_t.name).
    bool filter_in_googletest_names = false;
    // test_t_junit_file came from --gtest_output: a name that ends in "/" is
    // the folder of <program>.xml, and missing folders are made.
    bool junit_from_googletest = false;
    // --gtest_color: 'y' (yes), 'n' (no), or 0 (auto, or not given).
    char colour = 0;
    // --gtest_also_run_disabled_tests
    bool also_run_disabled = false;

    // ---- reports (formats, traces) ----
    // --format=tap: the run as TAP on standard output; text (the default) is
    // the report itself.
    bool tap = false;
    // --chrome-trace=FILE: the run's timeline; null without the word.
    const char *chrome_trace = nullptr;

    // ---- running (isolation, order, repeats) ----

    // --verdict-status=N: the exit status is the framework's verdict, N for
    // a run of one test that skipped; -1 without the word.
    int verdict_status = -1;

    // ---- running: isolation ----
    // --isolate: each test in a child process of its own.
    bool isolate = false;

    // ---- running: run control ----
    // --fail-fast, --gtest_fail_fast: no test starts after a failed one
    // (1), or --gtest_fail_fast=0 (0); -1 without the words.
    int fail_fast = -1;
    // --brief, --gtest_brief(=1): only failed tests' lines and the summary;
    // 0 for --gtest_brief=0, -1 without the words.
    int brief = -1;
    // --gtest_repeat=N: the plan runs N times; 0 without the word.
    std::size_t rounds = 0;
    // --gtest_shuffle(=1): the plan in an order from a seed; 0 for =0, -1
    // without the word.
    int shuffle = -1;
    // --gtest_random_seed=S; nothing without the word.
    std::optional<std::uint64_t> seed;
};

word_options &added_options();

// The row whose spelling `argument` is, alone or followed by "=" where its
// value may follow so; null for any other word.
const option_word *find_option_word(const char *argument);

// The table, for the tests: `count` rows.
const option_word *option_words(std::size_t &count);

// Parses the word at argv[i] when it is one of the table's, moving i past a
// value taken from the next word; false when it is none of them.
bool parse_option_word(int argc, char **argv, int &i);

} // namespace test_t_internal

#endif
