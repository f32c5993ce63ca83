/*
 * Matches added command-line words exactly against a table and stores what they ask for.
 * parse_options offers each argument to parse_option_word, which finds the row, lets value_of
 * fetch the value and passes it to the row's take function. The results go to the public globals
 * or to the one word_options object behind added_options, which parse_options resets first and
 * read_run_settings reads afterwards. A bad value does not stop the parsing: its message is kept
 * in that object and read_run_settings refuses the run with it.
 */
#include "option_words.hpp"

#include "googletest_flags.hpp"
#include "run_settings.hpp"

#include "test_t_core.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace test_t_internal {

namespace {

// The flag must be cleared because --gtest_filter may have come earlier on the same line: without
// that, read_filter would still match this pattern against GoogleTest's names. The pointer is kept
// without a copy, so the argument vector must outlive its use.
bool take_filter(char *value, std::string &) {
    test_t_filter = value;
    added_options().filter_in_googletest_names = false;
    return true;
}

// Clearing the flag makes read_junit use this path as written, even after an earlier
// --gtest_output, instead of passing it to place_googletest_output.
bool take_junit_file(char *value, std::string &) {
    test_t_junit_file = value;
    added_options().junit_from_googletest = false;
    return true;
}

bool take_list(char *, std::string &) {
    test_t_list = true;
    return true;
}

// The flag is assigned in both cases, so the last --format wins: --format=tap followed by
// --format=text leaves tap false.
bool take_format(char *value, std::string &error) {
    if (std::strcmp(value, "text") == 0 || std::strcmp(value, "tap") == 0) {
        added_options().tap = std::strcmp(value, "tap") == 0;
        return true;
    }
    error = std::string("--format takes text or tap, not \"") + value + "\"";
    return false;
}

bool take_chrome_trace(char *value, std::string &) {
    added_options().chrome_trace = value;
    return true;
}

bool take_verdict_status(char *value, std::string &error) {
    char *end = nullptr;
    errno = 0;
    long status = std::strtol(value, &end, 10);
    // The empty text needs its own test: strtol consumes nothing there and leaves end at the
    // terminating null, which looks like a complete number. For "12x" end stops at the x, and
    // errno catches a value that does not fit a long.
    if (value[0] == '\0' || *end != '\0' || errno != 0 || status < 0 || status > 255) {
        error = std::string("--verdict-status takes an exit status from 0 to 255, not \"") + value +
                "\"";
        return false;
    }
    added_options().verdict_status = static_cast<int>(status);
    return true;
}

// ---- running: isolation ----
bool take_isolate(char *, std::string &) {
    added_options().isolate = true;
    return true;
}

// ---- running: run control ----
bool take_fail_fast(char *, std::string &) {
    added_options().fail_fast = 1;
    return true;
}

// The bare word arrives as null, which googletest_true reads as true. Storing 0 for a false value,
// and not -1, lets --gtest_fail_fast=0 override the environment in read_switch.
bool take_googletest_fail_fast(char *value, std::string &) {
    added_options().fail_fast = googletest_true(value) ? 1 : 0;
    return true;
}

bool take_brief(char *, std::string &) {
    added_options().brief = 1;
    return true;
}

bool take_googletest_brief(char *value, std::string &) {
    added_options().brief = googletest_true(value) ? 1 : 0;
    return true;
}

// Zero is refused because rounds == 0 already stands for "no word given" in word_options;
// read_rounds would take it as leave to read TEST_T_REPEAT.
bool take_googletest_repeat(char *value, std::string &error) {
    std::optional<std::size_t> rounds = parse_count(value);
    if (!rounds || *rounds == 0) {
        error = std::string("--gtest_repeat takes a count of rounds from 1, not \"") + value + "\"";
        return false;
    }
    added_options().rounds = *rounds;
    return true;
}

bool take_googletest_shuffle(char *value, std::string &) {
    added_options().shuffle = googletest_true(value) ? 1 : 0;
    return true;
}

// Unlike a count of rounds, 0 is a valid seed here, since the optional field tells "not given"
// apart from it.
bool take_googletest_random_seed(char *value, std::string &error) {
    std::optional<std::size_t> seed = parse_count(value);
    if (!seed) {
        error = std::string("--gtest_random_seed takes a whole number, not \"") + value + "\"";
        return false;
    }
    added_options().seed = *seed;
    return true;
}

// One row per spelling. No word may begin (behind its dashes) with one of
// the eight letters h p t u o r s w: those letters select their option by
// the first letter alone, and a row would take such a word from them.
const option_word table[] = {
    {"-f", word_value::equals_or_next, "a pattern", take_filter},
    {"--filter", word_value::equals_or_next, "a pattern", take_filter},
    {"-j", word_value::equals_or_next, "the name of a file", take_junit_file},
    {"--junit", word_value::equals_or_next, "the name of a file", take_junit_file},
    {"-l", word_value::none, "", take_list},
    {"--list", word_value::none, "", take_list},

    // ---- GoogleTest's words ----
    {"--gtest_list_tests", word_value::optional_equals, "", take_googletest_list},
    {"--gtest_filter", word_value::equals, "a pattern", take_googletest_filter},
    {"--gtest_output", word_value::equals, "xml or xml:PATH", take_googletest_output},
    {"--gtest_color", word_value::equals, "yes, no or auto", take_googletest_colour},
    {"--gtest_also_run_disabled_tests", word_value::optional_equals, "",
     take_googletest_also_run_disabled},

    // ---- reports (formats, traces) ----
    {"--format", word_value::equals_or_next, "a format (text or tap)", take_format},
    {"--chrome-trace", word_value::equals_or_next, "the name of a file", take_chrome_trace},

    // ---- running (isolation, order, repeats) ----
    {"--verdict-status", word_value::equals, "an exit status", take_verdict_status},
    // ---- running: isolation ----
    {"--isolate", word_value::none, "", take_isolate},
    // ---- running: run control ----
    {"--fail-fast", word_value::none, "", take_fail_fast},
    {"--gtest_fail_fast", word_value::optional_equals, "", take_googletest_fail_fast},
    {"--brief", word_value::none, "", take_brief},
    {"--gtest_brief", word_value::optional_equals, "", take_googletest_brief},
    {"--gtest_repeat", word_value::equals, "a count of rounds", take_googletest_repeat},
    {"--gtest_shuffle", word_value::optional_equals, "", take_googletest_shuffle},
    {"--gtest_random_seed", word_value::equals, "a whole number", take_googletest_random_seed},
};

bool starts_with(const char *text, const char *prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Only the first message is kept, so a later bad word does not hide the one that came first. The
// message must not be empty: a non-empty error is the only sign of refusal that read_run_settings
// looks for.
bool refuse(std::string error) {
    word_options &options = added_options();
    if (options.error.empty())
        options.error = std::move(error);
    return true;
}

// The value of `word` at argv[i], or null with the command line refused.
char *value_of(const option_word &word, int argc, char **argv, int &i) {
    char *argument = argv[i];
    std::size_t length = std::strlen(word.spelling);
    // The "=" form comes first because it serves all kinds of row that take a value. For
    // --filter=a the spelling has 8 characters, so the value starts at index 9; --filter= gives an
    // empty string, which is a value and not null.
    if (argument[length] == '=')
        return argument + length + 1;
    if (word.value == word_value::optional_equals)
        return nullptr;
    std::string needs = std::string(word.spelling) + " needs " + word.what;
    if (word.value == word_value::equals) {
        refuse(needs + ": write " + word.spelling + "=VALUE");
        return nullptr;
    }
    if (i + 1 >= argc) {
        refuse(needs);
        return nullptr;
    }
    // A value never begins with "-" here: the next word is an option of its
    // own, and a value that begins so is written behind "=".
    if (argv[i + 1][0] == '-') {
        refuse(needs + ", and the next word \"" + argv[i + 1] + "\" begins with \"-\" (write " +
               word.spelling + "=" + argv[i + 1] + " for " + word.what +
               " that begins with \"-\")");
        return nullptr;
    }
    // Advancing i here makes the loop of parse_options step over the value. On the refusals above
    // i stays put, so the following word is still parsed as an option.
    return argv[++i];
}

} // namespace

// One object for the whole process, built at the first call. Callers get a reference, so what a
// take function writes is what read_run_settings sees.
word_options &added_options() {
    static word_options options;
    return options;
}

const option_word *option_words(std::size_t &count) {
    count = sizeof table / sizeof table[0];
    return table;
}

const option_word *find_option_word(const char *argument) {
    for (const option_word &word : table) {
        std::size_t length = std::strlen(word.spelling);
        if (std::strncmp(argument, word.spelling, length) != 0)
            continue;
        // The character behind the spelling must end the word or be an accepted "=". So --filterx
        // matches no row, and neither does --list=x, because a row without a value does not allow
        // "=".
        if (argument[length] == '\0' || (argument[length] == '=' && word.value != word_value::none))
            return &word;
    }
    return nullptr;
}

// True means that the word was dealt with, even when it was refused; false hands it to the
// one-letter options of parse_options.
bool parse_option_word(int argc, char **argv, int &i) {
    const option_word *word = find_option_word(argv[i]);
    if (word == nullptr) {
        // GoogleTest's other flags: a program driven as a GoogleTest one
        // says which of them it does not follow.
        if (!starts_with(argv[i], "--gtest_"))
            return false;
        added_options().skipped.emplace_back(argv[i]);
        return true;
    }
    bool needs_value = word->value != word_value::none;
    // value_of may move i to the value, so the word's own index is kept for the message below.
    int at = i;
    char *value = needs_value ? value_of(*word, argc, argv, i) : nullptr;
    // value_of has already recorded the refusal. Calling take would hand a null pointer to
    // functions that read their value; only optional_equals rows expect null here.
    if (needs_value && value == nullptr && word->value != word_value::optional_equals)
        return true;
    std::string error;
    if (!word->take(value, error))
        refuse(error.empty() ? std::string(argv[at]) + " is refused" : error);
    return true;
}

} // namespace test_t_internal
