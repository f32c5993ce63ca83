// parse_options on arbitrary argument vectors (the input's NUL-separated
// pieces), against the parsing rules applied step by step here. Only
// parse_options is called: usage() ends the program on an invalid number.
#include "command_line_rules.hpp"
#include "test_t_core.h"

namespace {

// The option globals, by the run globals' list.
#define FUZZ_OPTION_registry(type, name, ...)
#define FUZZ_OPTION_count(type, name, ...)
#define FUZZ_OPTION_parallel(type, name, ...)
// Of the groups here, only this one forwards to FUZZ_OPTION. That name is looked up where
// FUZZ_OPTIONS is used, so each use defines it first.
#define FUZZ_OPTION_option(type, name, ...) FUZZ_OPTION(type, name, __VA_ARGS__)
#define FUZZ_OPTION_fixed(type, name, ...)
#define FUZZ_OPTION_mutex(type, name, ...)
#define FUZZ_OPTION_GROUP_(group, type, name, ...) FUZZ_OPTION_##group(type, name, __VA_ARGS__)
#define FUZZ_OPTIONS TEST_T_RUN_GLOBALS(FUZZ_OPTION_GROUP_)

struct options {
#define FUZZ_OPTION(type, name, ...) type name = __VA_ARGS__;
    FUZZ_OPTIONS
#undef FUZZ_OPTION

    bool operator==(const options &other) const {
// Each option appends one term to the leading true. The char * members, such as savelog, compare
// by address, so both sides must point into the same argv.
#define FUZZ_OPTION(type, name, ...) &&name == other.name
        return true FUZZ_OPTIONS;
#undef FUZZ_OPTION
    }
};

void set_globals(const options &o) {
#define FUZZ_OPTION(type, name, ...) ::name = o.name;
    FUZZ_OPTIONS
#undef FUZZ_OPTION
}

options globals() {
    options o;
#define FUZZ_OPTION(type, name, ...) o.name = ::name;
    FUZZ_OPTIONS
#undef FUZZ_OPTION
    return o;
}

// An empty next argument counts as a value, since its first character is the terminator and not
// '-'.
bool next_is_value(int argc, char **argv, int i) {
    return i + 1 < argc && argv[i + 1][0] != '-';
}

// `default_output`: the JUnit file is the default of --gtest_output=xml,
// which the library keeps in a buffer of its own.
options expected_options(int argc, char **argv, bool &default_output) {
    options o;
    default_output = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] != '-')
            continue;
        // The added options: exact words; a value behind "=" or in a next
        // word that does not begin with "-" (else the run is refused and the
        // global stays as it was).
        std::string word(arg);
        std::string name = word.substr(0, word.find('='));
        bool has_equals = name.size() < word.size();
        if (word == "-l" || word == "--list") {
            o.test_t_list = true;
            continue;
        }
        // GoogleTest's flags take their value behind "=" only; the file of
        // --gtest_output is the one of xml:FILE (the default file for xml
        // alone); the other --gtest_ words change no global.
        if (name == "--gtest_filter") {
            if (has_equals)
                o.test_t_filter = argv[i] + name.size() + 1;
            continue;
        }
        if (name == "--gtest_output") {
            std::string value = has_equals ? word.substr(name.size() + 1) : "";
            if (value == "xml" || value == "xml:")
                o.test_t_junit_file = nullptr, default_output = true;
            else if (value.rfind("xml:", 0) == 0)
                o.test_t_junit_file = argv[i] + name.size() + 5, default_output = false;
            continue;
        }
        if (word.rfind("--gtest_", 0) == 0)
            continue;
        if (name == "-f" || name == "--filter" || name == "-j" || name == "--junit") {
            char *&value =
                name == "-f" || name == "--filter" ? o.test_t_filter : o.test_t_junit_file;
            char *before = value;
            if (has_equals)
                value = argv[i] + name.size() + 1;
            else if (next_is_value(argc, argv, i))
                value = argv[++i];
            if (value != before && &value == &o.test_t_junit_file)
                default_output = false;
            continue;
        }
        char letter = arg[1] == '-' ? arg[2] : arg[1];
        if (letter == 'p' || letter == 'w') {
            size_t &value = letter == 'p' ? o.parallel_nb : o.width;
            (letter == 'p' ? o.is_parallel_nb : o.is_width) = true;
            long in_word = fuzz::number_in(arg);
            bool valid = false;
            if (in_word >= 0) {
                valid = letter == 'w' || in_word > 0;
                if (valid)
                    value = static_cast<size_t>(in_word);
            } else if (in_word == -1 && next_is_value(argc, argv, i)) {
                long next = fuzz::number_in(argv[++i]);
                valid = next > 0;
                if (valid)
                    value = static_cast<size_t>(next);
            }
            if (!valid) {
                o.help = true;
                o.some_thing_wrong = true;
                value = 1;
            }
        } else if (letter == 's' || letter == 't') {
            char *&value = letter == 's' ? o.savelog : o.timeunit;
            if (char *in_word = fuzz::text_in(argv[i]))
                value = in_word;
            else if (next_is_value(argc, argv, i))
                value = argv[++i];
            else
                o.help = true;
        } else if (letter == 'h') {
            o.help = true;
        } else if (letter == 'o') {
            o.ordered = true;
        } else if (letter == 'r') {
            o.removelog = true;
        } else if (letter == 'u') {
            o.unicolour = true;
        }
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> arguments = fuzz::pieces(data, size);
    arguments.insert(arguments.begin(), "program");
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());

    // Each input starts from the defaults, as a fresh process would.
    set_globals(options{});
    parse_options(argc, argv.data());
    bool default_output = false;
    options expected = expected_options(argc, argv.data(), default_output);
    if (default_output) {
        fuzz::require(::test_t_junit_file != nullptr &&
                          std::strcmp(::test_t_junit_file, "test_detail.xml") == 0,
                      "--gtest_output=xml names test_detail.xml");
        expected.test_t_junit_file = ::test_t_junit_file;
    }
    fuzz::require(globals() == expected, "every option global as the parsing rules set it");
    return 0;
}
