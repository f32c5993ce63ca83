// The command line: parsing the options into their globals, the help text and
// the hand-over to the sequential or the parallel run.
#include "test_t.h"

#include "backward_number.hpp"
#include "command_line_run.hpp"
#include "nested_run.hpp"
#include "option_words.hpp"
#include "run_status.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Returned by extract_num_after_equal_symbole_in_string for a digit run whose
// value does not fit a long. Any negative value other than -1 is invalid.
constexpr long number_too_large = -2;

// p and w share their rules; only the globals they set differ.
struct numeric_option {
    size_t *value;
    bool *seen;
    bool zero_in_word_is_valid;
};

void invalid(const numeric_option &option) {
    help = true;
    some_thing_wrong = true;
    *option.value = 1;
}

void parse_numeric(const numeric_option &option, int argc, char **argv, int &i) {
    long in_word = extract_num_after_equal_symbole_in_string(argv[i]);
    *option.seen = true;
    if (in_word >= 0) {
        if (in_word == 0 && !option.zero_in_word_is_valid)
            invalid(option);
        else
            *option.value = static_cast<size_t>(in_word);
        return;
    }
    if (in_word != -1) {
        invalid(option);
        return;
    }
    if (i + 1 < argc && argv[i + 1][0] != '-') {
        ++i;
        long next = extract_num_after_equal_symbole_in_string(argv[i]);
        if (next > 0)
            *option.value = static_cast<size_t>(next);
        else
            invalid(option);
        return;
    }
    invalid(option);
}

void parse_text(char **value, int argc, char **argv, int &i) {
    char *text = extract_string_after_equal_symbole_in_string(argv[i]);
    if (text != nullptr) {
        *value = text;
    } else if (i + 1 < argc && argv[i + 1][0] != '-') {
        ++i;
        *value = argv[i];
    } else {
        help = true;
    }
}

char option_letter(const char *arg) {
    if (arg[0] != '-')
        return '\0';
    if (arg[1] != '-')
        return arg[1];
    return arg[2];
}

} // namespace

void parse_options(int argc, char **argv) {
    // is_parallel_nb stands for "seen" of -p, as is_width does for -w.
    const numeric_option parallel{&parallel_nb, &is_parallel_nb, false};
    const numeric_option bar_width{&width, &is_width, true};
    test_t_internal::added_options() = test_t_internal::word_options{};
    for (int i = 1; i < argc; ++i) {
        // The added options first: each is one exact word, and none begins
        // with one of the letters below.
        if (test_t_internal::parse_option_word(argc, argv, i))
            continue;
        switch (option_letter(argv[i])) {
        case 'h':
            help = true;
            break;
        case 'p':
            parse_numeric(parallel, argc, argv, i);
            break;
        case 'w':
            parse_numeric(bar_width, argc, argv, i);
            break;
        case 's':
            parse_text(&savelog, argc, argv, i);
            break;
        case 't':
            parse_text(&timeunit, argc, argv, i);
            break;
        case 'o':
            ordered = true;
            break;
        case 'r':
            removelog = true;
            break;
        case 'u':
            unicolour = true;
            break;
        default:
            break;
        }
    }
}

long extract_num_after_equal_symbole_in_string(const char *arg) {
    // The digits behind the last "=" make the number, or all of them without one.
    test_t_internal::backward_number number;
    bool behind_equal_sign = false;
    for (size_t i = std::strlen(arg); i-- > 0 && !behind_equal_sign;) {
        if (arg[i] == '=')
            behind_equal_sign = true;
        else if (test_t_internal::is_digit(arg[i]))
            number.add(arg[i]);
    }
    if (number.too_large())
        return number_too_large;
    // Behind an "=" even 0 is a value; elsewhere it means that none was given.
    return number.value() != 0 || behind_equal_sign ? number.value() : -1;
}

char *extract_string_after_equal_symbole_in_string(char *arg) {
    size_t length = std::strlen(arg);
    for (size_t i = 0; i + 1 < length; ++i) {
        if (arg[i] == '=')
            return arg + i + 1;
    }
    return nullptr;
}

void usage(int, char **argv) {
    static const char *const texts[] = {
        "OPTIONS",
        "\t -h, --help \n\t\tprint help, options variables\n",
        "\t -p <NB>, --parallel <NB>, -p=<NB>, --parallel=<NB>\n\t\tby default the program ran in "
        "sequantial all test, \n\t\tif this option is set, the program run tests on NB "
        "threads.\n\t\tEach thread pull up one test out the list of all test not yet "
        "executed,\n\t\tand execute it, until the list is empty \n",
        "\t -t <unit>, --time <unit>, -t=<unit>, --time=<unit>  \n\t\tby default unit is "
        "millisecons ms, the other of unit are choices are second (or s), and nanosecond (or "
        "ns)\n\t\tex: -t ns or -t=nanosecond or --time=n to set nanosecond unit\n",
        "\t -u , --unicolour\n\t\tby default, the result is colored, if you choice this option, it "
        "prints with default color\n",
        "\t -o, --ordered\n\t\tthis option is usefull if you choose to use parallel tests,\n\t\tby "
        "default, each thread share the screen to print results,\n\t\tthis option create file to "
        "record log of each thread on file,\n\t\tand print on screen all results at the end of "
        "all tests\n",
        "\t -r , --remove\n\t\tif the option ordered is choosen if parallel tests,\n\t\tthis "
        "option "
        "remove the file logs of each thread after all tests.\n",
        "\t -s <file>, --savelog <file>, -s=file, --savelog=file\n\t\tthis option save the global "
        "ordered result in 'file',\n\t\tthis option active the option -o or --ordered. \n",
        "\t -w <WID>, --width <WID>, -w=WID, --savelog=WID\n\t\tthis option change the width of "
        "the progress bar to WID,\n\t\tex: -w100, or --width=100 or -wi 100\n",
    };
    std::printf("usage: %s [OPTIONS] [<ARGS>] \n\n  or : %s [OPTIONS]=[<ARGS>]\n\n", argv[0],
                argv[0]);
    for (const char *text : texts)
        std::printf("%s\n", text);
    if (some_thing_wrong) {
        std::printf("invalid argument\n");
        test_t_internal::run_status::command_line_rejected();
        // The usual status of a usage error: a run that ran nothing must not
        // read as a pass to a script or a CI.
        std::exit(2);
    }
}

void run_all_tests_args(int argc, char **argv) {
    if (test_t_internal::refused_inside_a_run("run_all_tests_args"))
        return;
    parse_options(argc, argv);
    for (const std::string &word : test_t_internal::added_options().skipped)
        std::fprintf(stderr, "test_t: %s is not supported and is skipped\n", word.c_str());
    if (help)
        usage(argc, argv);
    test_t_internal::run_from_command_line(argc, argv);
}
