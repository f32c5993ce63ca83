// parse_options on arbitrary argument vectors (the input's NUL-separated
// pieces), against the parsing rules applied step by step here. Only
// parse_options is called: usage() ends the program on an invalid number.
#include "command_line_rules.hpp"
#include "test_t_core.h"

#include <tuple>

namespace {

struct options {
    size_t parallel_nb = 0;
    bool is_parallel_nb = false;
    size_t width = 80;
    bool is_width = false;
    char *savelog = nullptr;
    char *timeunit = default_timeunit;
    bool ordered = false;
    bool removelog = false;
    bool unicolour = false;
    bool help = false;
    bool some_thing_wrong = false;

    auto fields() const {
        return std::tie(parallel_nb, is_parallel_nb, width, is_width, savelog, timeunit, ordered,
                        removelog, unicolour, help, some_thing_wrong);
    }
};

void set_globals(const options &o) {
    parallel_nb = o.parallel_nb;
    is_parallel_nb = o.is_parallel_nb;
    width = o.width;
    is_width = o.is_width;
    savelog = o.savelog;
    timeunit = o.timeunit;
    ordered = o.ordered;
    removelog = o.removelog;
    unicolour = o.unicolour;
    help = o.help;
    some_thing_wrong = o.some_thing_wrong;
}

options globals() {
    options o;
    o.parallel_nb = parallel_nb;
    o.is_parallel_nb = is_parallel_nb;
    o.width = width;
    o.is_width = is_width;
    o.savelog = savelog;
    o.timeunit = timeunit;
    o.ordered = ordered;
    o.removelog = removelog;
    o.unicolour = unicolour;
    o.help = help;
    o.some_thing_wrong = some_thing_wrong;
    return o;
}

bool next_is_value(int argc, char **argv, int i) {
    return i + 1 < argc && argv[i + 1][0] != '-';
}

options expected_options(int argc, char **argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] != '-')
            continue;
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
    fuzz::require(globals().fields() == expected_options(argc, argv.data()).fields(),
                  "every option global as the parsing rules set it");
    return 0;
}
