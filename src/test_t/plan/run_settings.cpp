/*
 * Turns the parsed command line and the environment into one run_settings, or into an error
 * message that refuses the run. parse_options must have run before, since the readers consult
 * added_options and the public globals first and turn to the environment only where no word
 * decided. Each reader fills its own fields, leaves them at their defaults when nothing is set,
 * and returns false with the error filled in on bad input. read_run_settings calls them in turn
 * and stops at the first failure.
 */
#include "run_settings.hpp"

#include "googletest_flags.hpp"
#include "option_words.hpp"
#include "test_t_core.h"

#include <cstdlib>

namespace test_t_internal {

namespace {

// A variable that is set but empty counts as not set, so the readers go on to their next source or
// keep the default.
const char *environment(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Ten years: far beyond any test, and far below an overflow in nanoseconds.
constexpr long long longest_limit_seconds = 10LL * 365 * 24 * 3600;

// The first source that is set wins: the word, TEST_T_FILTER, GTEST_FILTER, then
// TESTBRIDGE_TEST_ONLY. An empty --filter= still counts as given and keeps the environment from
// being read.
bool read_filter(run_settings &settings, std::string &error) {
    const char *text = test_t_filter;
    // GoogleTest's naming belongs to the source of the pattern, so the flag of the words counts
    // only when the text came from a word; GTEST_FILTER switches it on below.
    bool googletest_names = text != nullptr && added_options().filter_in_googletest_names;
    if (text == nullptr)
        text = environment("TEST_T_FILTER");
    if (text == nullptr && (text = environment("GTEST_FILTER")) != nullptr)
        googletest_names = true;
    if (text == nullptr)
        text = environment("TESTBRIDGE_TEST_ONLY");
    if (text == nullptr)
        return true;
    settings.filter = test_filter::parse(text, error);
    settings.filter_text = text;
    if (settings.filter && googletest_names)
        settings.filter->name_tests_as_googletest();
    // An empty optional after the parse means a pattern that could not be used, with the reason in
    // error.
    return settings.filter.has_value();
}

bool read_shard(run_settings &settings, std::string &error) {
    const char *total_text = environment("TEST_TOTAL_SHARDS");
    const char *index_text = environment("TEST_SHARD_INDEX");
    // Recorded before the early return, so the path is kept even when no shard is asked for.
    if (const char *status = environment("TEST_SHARD_STATUS_FILE"))
        settings.shard_status_file = status;
    if (total_text == nullptr && index_text == nullptr)
        return true;
    // Half a shard setting is refused: to run all tests instead would repeat them in each shard
    // without notice.
    if (total_text == nullptr || index_text == nullptr) {
        error = total_text == nullptr ? "TEST_SHARD_INDEX is set without TEST_TOTAL_SHARDS"
                                      : "TEST_TOTAL_SHARDS is set without TEST_SHARD_INDEX";
        return false;
    }
    std::optional<std::size_t> total = parse_count(total_text);
    std::optional<std::size_t> index = parse_count(index_text);
    if (!total || *total == 0) {
        error = std::string("TEST_TOTAL_SHARDS=") + total_text + " is not a count of shards";
        return false;
    }
    // The index counts from 0, so a total of 3 allows 0, 1 and 2. The total was checked first,
    // which makes reading it here valid.
    if (!index || *index >= *total) {
        error = std::string("TEST_SHARD_INDEX=") + index_text + " is not a shard index below " +
                std::to_string(*total);
        return false;
    }
    settings.share = shard{*index, *total};
    return true;
}

// The sources in order are the word, GTEST_OUTPUT and XML_OUTPUT_FILE. An empty name from the word
// is an error and does not fall through to the environment.
bool read_junit(run_settings &settings, const std::string &program, std::string &error) {
    bool googletest_output = test_t_junit_file != nullptr && added_options().junit_from_googletest;
    if (test_t_junit_file != nullptr) {
        if (test_t_junit_file[0] == '\0') {
            error = "--junit needs the name of a file";
            return false;
        }
        settings.junit_path = test_t_junit_file;
    } else if (const char *output = environment("GTEST_OUTPUT")) {
        std::optional<std::string> file = googletest_output_file(output);
        if (!file) {
            error = std::string("GTEST_OUTPUT=") + output +
                    ": the only output is xml (xml or xml:PATH)";
            return false;
        }
        settings.junit_path = *file;
        googletest_output = true;
    } else if (const char *path = environment("XML_OUTPUT_FILE")) {
        settings.junit_path = path;
    }
    // Only a path that came in GoogleTest's way gets its folder rule, and this step can create
    // folders on disk. Other paths are used as written.
    return !googletest_output || place_googletest_output(settings.junit_path, program, error);
}

bool read_colour(run_settings &settings, std::string &error) {
    char colour = added_options().colour;
    // A colour of 0 covers both auto and no word, so --gtest_color=auto still lets GTEST_COLOR
    // decide.
    const char *text = colour == '\0' ? environment("GTEST_COLOR") : nullptr;
    if (text != nullptr) {
        std::optional<char> value = googletest_colour(text);
        if (!value) {
            error = std::string("GTEST_COLOR=") + text + ": the colour is yes, no or auto";
            return false;
        }
        colour = *value;
    }
    // no-color.org: set and not empty, whatever its value.
    settings.plain = colour == 'n' || (colour == '\0' && environment("NO_COLOR") != nullptr);
    return true;
}

bool read_timeout(run_settings &settings, std::string &error) {
    const char *text = environment("TEST_T_TIMEOUT");
    if (text == nullptr)
        return true;
    std::optional<long long> limit = parse_seconds(text);
    if (!limit) {
        error = std::string("TEST_T_TIMEOUT=") + text + " is not a number of seconds";
        return false;
    }
    settings.timeout_ns = *limit;
    return true;
}

// ---- running (isolation) ----
bool read_isolate(run_settings &settings, std::string &error) {
    // The word can only switch isolation on, so it wins over TEST_T_ISOLATE=0.
    settings.isolate = added_options().isolate;
    const char *text = environment("TEST_T_ISOLATE");
    if (settings.isolate || text == nullptr)
        return true;
    if (std::string(text) != "0" && std::string(text) != "1") {
        error = std::string("TEST_T_ISOLATE=") + text + " is neither 1 nor 0";
        return false;
    }
    settings.isolate = text[0] == '1';
    return true;
}

// ---- running (run control) ----
// A switch from the environment, 1 or 0; left alone when no variable is set.
bool read_switch(const char *name, bool &value, std::string &error) {
    const char *text = environment(name);
    if (text == nullptr)
        return true;
    // The whole text is compared, so "10" is refused; after that the first character is enough to
    // tell the two values apart.
    if (std::string(text) != "0" && std::string(text) != "1") {
        error = std::string(name) + "=" + text + " is neither 1 nor 0";
        return false;
    }
    value = text[0] == '1';
    return true;
}

bool read_rounds(run_settings &settings, std::string &error) {
    // take_googletest_repeat refuses 0, so 0 here can only mean that the word was not given.
    if (added_options().rounds != 0) {
        settings.rounds = added_options().rounds;
        return true;
    }
    const char *text = environment("TEST_T_REPEAT");
    if (text == nullptr)
        return true;
    std::optional<std::size_t> rounds = parse_count(text);
    if (!rounds || *rounds == 0) {
        error = std::string("TEST_T_REPEAT=") + text + " is not a count of rounds from 1";
        return false;
    }
    settings.rounds = *rounds;
    return true;
}

bool read_seed(run_settings &settings, std::string &error) {
    // The optional is tested, not its number, so a seed of 0 from the command line also wins over
    // the environment.
    if (added_options().seed) {
        settings.seed = *added_options().seed;
        return true;
    }
    const char *text = environment("TEST_T_RANDOM_SEED");
    if (text == nullptr)
        return true;
    std::optional<std::size_t> seed = parse_count(text);
    if (!seed) {
        error = std::string("TEST_T_RANDOM_SEED=") + text + " is not a whole number";
        return false;
    }
    settings.seed = *seed;
    return true;
}

// A switch from its words (`word`: 1 or 0, -1 when none was given), else
// from this framework's variable, else from GoogleTest's.
bool read_switch(int word, const char *own, const char *googletest, bool &value,
                 std::string &error) {
    // Both 0 and 1 are decisions: --gtest_brief=0 turns the switch off even with TEST_T_BRIEF=1.
    // Only -1 lets the environment speak.
    if (word >= 0) {
        value = word == 1;
        return true;
    }
    // Once this framework's variable is set it decides alone: a bad value in it is an error, not a
    // reason to try GoogleTest's.
    if (environment(own) != nullptr)
        return read_switch(own, value, error);
    return read_switch(googletest, value, error);
}

// The chain stops at the first failure, so error holds that reader's message. The seed is checked
// even when shuffle is off.
bool read_run_control(run_settings &settings, std::string &error) {
    const word_options &words = added_options();
    return read_switch(words.fail_fast, "TEST_T_FAIL_FAST", "GTEST_FAIL_FAST", settings.fail_fast,
                       error) &&
           read_switch(words.brief, "TEST_T_BRIEF", "GTEST_BRIEF", settings.brief, error) &&
           read_rounds(settings, error) &&
           read_switch(words.shuffle, "TEST_T_SHUFFLE", "GTEST_SHUFFLE", settings.shuffle, error) &&
           read_seed(settings, error);
}

} // namespace

// Accepts decimal digits only, so a sign, a space or an empty text gives nothing. The text must
// not be null.
std::optional<std::size_t> parse_count(const char *text) {
    std::size_t value = 0;
    if (*text == '\0')
        return std::nullopt;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return std::nullopt;
        std::size_t digit = static_cast<std::size_t>(*text - '0');
        // Tested before multiplying, because an unsigned overflow would wrap silently. With a
        // 64-bit size_t and value 1844674407370955161, a digit 5 still fits and gives SIZE_MAX,
        // while a digit 6 is refused.
        if (value > (SIZE_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Reads seconds with an optional decimal point and returns nanoseconds: "1.5" gives 1 second plus
// 5 * 100000000, so 1500000000. The whole part and the fraction are kept as integers, which avoids
// rounding.
std::optional<long long> parse_seconds(const char *text) {
    long long seconds = 0;
    long long nanoseconds = 0;
    // Digits past the ninth after the point are dropped, so a non-zero
    // digit is noted: a time that is not zero must not turn into none.
    bool not_zero = false;
    const char *c = text;
    for (; *c >= '0' && *c <= '9'; ++c) {
        seconds = seconds * 10 + (*c - '0');
        not_zero = not_zero || *c != '0';
        // Checked after each digit, so a long run of digits is refused before seconds can
        // overflow. 315360000 is the largest whole part accepted.
        if (seconds > longest_limit_seconds)
            return std::nullopt;
    }
    bool whole_digits = c != text;
    bool fraction_digits = false;
    if (*c == '.') {
        // The weight of the first digit after the point, in nanoseconds. Integer division brings
        // it to 0 after the ninth digit, so further digits add nothing.
        long long place = 100000000;
        for (++c; *c >= '0' && *c <= '9'; ++c, place /= 10) {
            nanoseconds += (*c - '0') * place;
            not_zero = not_zero || *c != '0';
            fraction_digits = true;
        }
    }
    // One side of the point may be empty, so "5." and ".5" are accepted, but "." alone is not, nor
    // is trailing text such as "5s".
    if (*c != '\0' || (!whole_digits && !fraction_digits))
        return std::nullopt;
    long long total = seconds * 1000000000LL + nanoseconds;
    // "0.0000000001" comes here with total 0 and not_zero set and is refused, while "0" and "0.0"
    // return 0.
    if (total == 0 && not_zero)
        return std::nullopt;
    return total;
}

std::optional<run_settings> read_run_settings(std::string &error, const std::string &program) {
    run_settings settings;
    // A word refused during parsing ends the run here, before the environment is read or a folder
    // is made.
    if (!added_options().error.empty()) {
        error = added_options().error;
        return std::nullopt;
    }
    // The filter and the shard come before read_junit, so an error in them is reported before
    // place_googletest_output can touch the disk.
    if (!read_filter(settings, error) || !read_shard(settings, error) ||
        !read_junit(settings, program, error) || !read_timeout(settings, error) ||
        !read_colour(settings, error) || !read_isolate(settings, error) ||
        !read_run_control(settings, error))
        return std::nullopt;
    settings.googletest_list = added_options().googletest_list;
    settings.also_run_disabled = settings.also_run_disabled || added_options().also_run_disabled;
    if (const char *file = environment("TEST_T_TIMINGS"))
        settings.timings_path = file;
    if (const char *file = environment("TEST_PREMATURE_EXIT_FILE"))
        settings.premature_exit_file = file;
    return settings;
}

} // namespace test_t_internal
