// The command-line parser and its two scanners.
#include "framework_globals.hpp"

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Without "=" a total of zero gives -1, so "-p0" and "abc" look alike. With "=" it gives 0, for
// "-p=" as for "-p=000". Characters that are not digits are passed over: "x1y2" gives 12 and
// "-p=-3" gives 3.
struct number_case {
    const char *argument;
    long expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type. Without it a failure would show the parameter as raw bytes.
void PrintTo(const number_case &c, std::ostream *os) {
    *os << '"' << c.argument << '"';
}

class number_after_equal : public ::testing::TestWithParam<number_case> {};

TEST_P(number_after_equal, is_read_from_the_end_of_the_argument) {
    EXPECT_EQ(extract_num_after_equal_symbole_in_string(GetParam().argument), GetParam().expected);
}

// -2 marks a number too large for a long: any negative value but -1 is invalid.
INSTANTIATE_TEST_SUITE_P(arguments, number_after_equal,
                         ::testing::Values(number_case{"-p4", 4}, number_case{"--parallel=12", 12},
                                           number_case{"-w100", 100}, number_case{"x1y2", 12},
                                           number_case{"-p=-3", 3}, number_case{"-p2=3", 3},
                                           number_case{"-p=", 0}, number_case{"-p0", -1},
                                           number_case{"--parallel", -1}, number_case{"abc", -1},
                                           number_case{"", -1}, number_case{"-p=000", 0},
                                           number_case{"-p=0004", 4},
                                           number_case{"-p00000000000000000000000000007", 7},
                                           number_case{"-p9223372036854775807", LONG_MAX},
                                           number_case{"-p9223372036854775808", -2},
                                           number_case{"99999999999999999999", -2},
                                           number_case{"-p=99999999999999999999", -2},
                                           number_case{"-p1=99999999999999999999", -2},
                                           // Digits before the last "=" are never read.
                                           number_case{"-p99999999999999999999=5", 5}));

struct text_case {
    const char *argument;
    std::optional<std::string> expected; // nullopt: null
};

void PrintTo(const text_case &c, std::ostream *os) {
    *os << '"' << c.argument << '"';
}

class string_after_equal : public ::testing::TestWithParam<text_case> {};

TEST_P(string_after_equal, points_into_the_argument_behind_the_first_equal_sign) {
    // The scanner takes a char pointer, so the literal is copied into a writable string, which
    // must outlive the pointer returned into it.
    std::string storage = GetParam().argument;
    char *result = extract_string_after_equal_symbole_in_string(storage.data());
    // The null cases end here, before the checks below read through the result.
    if (!GetParam().expected) {
        EXPECT_EQ(result, nullptr);
        return;
    }
    ASSERT_NE(result, nullptr);
    // Comparing addresses shows that the result is a tail of the argument and not a copy. In
    // "a=b=c" the first sign is at index 1, so the result must start at index 2 and read "b=c".
    EXPECT_EQ(result, storage.data() + storage.find('=') + 1);
    EXPECT_EQ(std::string(result), *GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(arguments, string_after_equal,
                         ::testing::Values(text_case{"-s=log", "log"}, text_case{"--time=ns", "ns"},
                                           text_case{"-s=", std::nullopt},
                                           text_case{"a=b=c", "b=c"}, text_case{"", std::nullopt},
                                           text_case{"-t", std::nullopt}, text_case{"=x", "x"},
                                           text_case{"==", "="}, text_case{"x=", std::nullopt}));

// The option globals after a parse, as one value for the tables below.
struct options {
    // These values must equal the initial values of the globals: the row without arguments
    // compares them after a parse that changes nothing. A new option needs a field here and a line
    // in now, operator== and PrintTo, or a wrong value would go unseen.
    size_t parallel_nb = 0;
    bool is_parallel_nb = false;
    size_t width = 80;
    bool is_width = false;
    bool ordered = false;
    bool unicolour = false;
    bool removelog = false;
    std::optional<std::string> savelog;
    std::string timeunit = "ms";
    bool help = false;
    bool some_thing_wrong = false;

    // Works on a copy and returns it, so calls can be chained and the shared defaults stay
    // unchanged. defaults.parallel(4).bar_width(1) makes a new value at each step and leaves
    // defaults with 0 and 80.
    template <class Field, class Value> options with(Field options::*field, Value value) const {
        options o = *this;
        o.*field = std::move(value);
        return o;
    }
    // The count and its flag are set together, as the rows expect even for a bad count, where the
    // count becomes 1.
    options parallel(size_t n) const {
        return with(&options::parallel_nb, n).with(&options::is_parallel_nb, true);
    }
    options bar_width(size_t n) const {
        return with(&options::width, n).with(&options::is_width, true);
    }
    // Several of these builders have names unlike their fields, because a class cannot have a data
    // member and a member function of the same name.
    options with_help() const { return with(&options::help, true); }
    // A bad number is expected to turn on both flags, while a missing text, as in a lone "-s",
    // turns on help only. Hence the two separate builders.
    options invalid() const { return with_help().with(&options::some_thing_wrong, true); }
    options order() const { return with(&options::ordered, true); }
    options plain() const { return with(&options::unicolour, true); }
    options remove() const { return with(&options::removelog, true); }
    options save(std::string file) const {
        return with(&options::savelog, std::optional<std::string>(std::move(file)));
    }
    options unit(std::string u) const { return with(&options::timeunit, std::move(u)); }

    // Copies the globals into one value. The "::" is needed, since inside the struct the plain
    // names mean its own members, which a static function cannot use without an object.
    static options now() {
        options o;
        o.parallel_nb = ::parallel_nb;
        o.is_parallel_nb = ::is_parallel_nb;
        o.width = ::width;
        o.is_width = ::is_width;
        o.ordered = ::ordered;
        o.unicolour = ::unicolour;
        o.removelog = ::removelog;
        // A std::string must not be built from a null pointer, so null stays nullopt. The texts
        // are copied, so the result does not depend on the argument vector any more.
        if (::savelog != nullptr)
            o.savelog = ::savelog;
        o.timeunit = ::timeunit;
        o.help = ::help;
        o.some_thing_wrong = ::some_thing_wrong;
        return o;
    }

    bool operator==(const options &o) const {
        return parallel_nb == o.parallel_nb && is_parallel_nb == o.is_parallel_nb &&
               width == o.width && is_width == o.is_width && ordered == o.ordered &&
               unicolour == o.unicolour && removelog == o.removelog && savelog == o.savelog &&
               timeunit == o.timeunit && help == o.help && some_thing_wrong == o.some_thing_wrong;
    }
};

void PrintTo(const options &o, std::ostream *os) {
    *os << "{parallel_nb " << o.parallel_nb << ", is_parallel_nb " << o.is_parallel_nb << ", width "
        << o.width << ", is_width " << o.is_width << ", ordered " << o.ordered << ", unicolour "
        << o.unicolour << ", removelog " << o.removelog << ", savelog "
        << (o.savelog ? *o.savelog : "(null)") << ", timeunit " << o.timeunit << ", help " << o.help
        << ", some_thing_wrong " << o.some_thing_wrong << "}";
}

// The arguments leave out the program name, which argument_vector puts in front.
struct parse_case {
    std::vector<std::string> arguments;
    options expected;
};

void PrintTo(const parse_case &c, std::ostream *os) {
    for (const std::string &argument : c.arguments)
        *os << (argument.empty() ? "''" : argument) << ' ';
}

// An argument vector whose texts stay alive while the globals point into it.
struct argument_vector {
    // The pointers are taken only after every text is in place: growing the vector may move the
    // strings, and a short text is usually stored inside the string object itself, so earlier
    // pointers would dangle. The closing null stands at argv[argc], as it does for main.
    explicit argument_vector(const std::vector<std::string> &arguments) : texts{"program"} {
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        for (std::string &text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    // Counts the texts, not the pointers, so the closing null is left out: for {"-p", "4"} it is 3
    // while the pointer list has 4 entries.
    int argc() const { return static_cast<int>(texts.size()); }
    char **argv() { return pointers.data(); }

    std::vector<std::string> texts;
    std::vector<char *> pointers;
};

// Puts the reset of the globals beneath a parameterised test, so each row starts from the initial
// values. Otherwise a flag set by one row would still be on in the next, since the parser's
// results live in globals.
class parse_options_table
    : public unit::framework_globals_base<::testing::TestWithParam<parse_case>> {};

TEST_P(parse_options_table, sets_the_option_globals) {
    // Must live until options::now has run, because the text globals may point into it. It is
    // destroyed at the end of the body, before TearDown puts back the saved pointers, and nothing
    // reads the globals in between.
    argument_vector args(GetParam().arguments);
    parse_options(args.argc(), args.argv());
    EXPECT_EQ(options::now(), GetParam().expected);
}

// The starting point of every row. It can be const without an initialiser because each member has
// a default value or a constructor of its own.
const options defaults;

// Rows that look alike can differ. "-w=0" is valid since the scanner gives 0 after "=", but the
// separate word "0" gives -1 and is refused. "-p4" reads its digits from the word itself, while
// "-tns" has no "=" and so takes its text from the next word, or asks for help if there is none.
// In "-ou" the letter after the dash decides and the "u" is ignored.
INSTANTIATE_TEST_SUITE_P(
    command_lines, parse_options_table,
    ::testing::Values(
        parse_case{{}, defaults}, parse_case{{"-h"}, defaults.with_help()},
        parse_case{{"--help"}, defaults.with_help()},
        // Every way of asking for four workers.
        parse_case{{"-p4"}, defaults.parallel(4)}, parse_case{{"-p=4"}, defaults.parallel(4)},
        parse_case{{"--parallel=4"}, defaults.parallel(4)},
        parse_case{{"-p", "4"}, defaults.parallel(4)},
        parse_case{{"--parallel", "4"}, defaults.parallel(4)},
        parse_case{{"-p", "x4"}, defaults.parallel(4)},
        parse_case{{"--p", "4"}, defaults.parallel(4)},
        parse_case{{"-parallel", "4"}, defaults.parallel(4)},
        // Only the letter counts.
        parse_case{{"--pool", "4"}, defaults.parallel(4)}, parse_case{{"---p", "4"}, defaults},
        parse_case{{"-"}, defaults}, parse_case{{"--"}, defaults},
        parse_case{{"-x", "file"}, defaults},
        // Invalid counts; -o is not consumed and is parsed in its own turn.
        parse_case{{"-p"}, defaults.parallel(1).invalid()},
        parse_case{{"-p", "-o"}, defaults.parallel(1).invalid().order()},
        parse_case{{"-p", "0"}, defaults.parallel(1).invalid()},
        parse_case{{"-p", "abc"}, defaults.parallel(1).invalid()},
        parse_case{{"-p", "abc", "-u"}, defaults.parallel(1).invalid().plain()},
        parse_case{{"-p=0"}, defaults.parallel(1).invalid()},
        parse_case{{"-p="}, defaults.parallel(1).invalid()},
        parse_case{{"-p", "99999999999999999999"}, defaults.parallel(1).invalid()},
        parse_case{{"-p99999999999999999999"}, defaults.parallel(1).invalid()},
        // Width: 0 is valid inside the word only.
        parse_case{{"-w=0"}, defaults.bar_width(0)},
        parse_case{{"-w", "0"}, defaults.bar_width(1).invalid()},
        parse_case{{"-w"}, defaults.bar_width(1).invalid()},
        parse_case{{"-w100"}, defaults.bar_width(100)},
        parse_case{{"--width=100"}, defaults.bar_width(100)},
        parse_case{{"-wi", "100"}, defaults.bar_width(100)},
        parse_case{{"-w=99999999999999999999"}, defaults.bar_width(1).invalid()},
        parse_case{{"-p", "4", "-w", "0"}, defaults.parallel(4).bar_width(1).invalid()},
        // Texts.
        parse_case{{"-s=log"}, defaults.save("log")},
        parse_case{{"-s", "log"}, defaults.save("log")},
        parse_case{{"--savelog=file"}, defaults.save("file")},
        parse_case{{"-s"}, defaults.with_help()},
        parse_case{{"-s", "-o"}, defaults.with_help().order()},
        parse_case{{"-t", "s"}, defaults.unit("s")},
        parse_case{{"--time=second"}, defaults.unit("second")},
        parse_case{{"-t=sec"}, defaults.unit("sec")}, parse_case{{"--time=n"}, defaults.unit("n")},
        parse_case{{"-t=", "ns"}, defaults.unit("ns")}, parse_case{{"-tns"}, defaults.with_help()},
        parse_case{{"-tns", "x"}, defaults.unit("x")}, parse_case{{"-t"}, defaults.with_help()},
        parse_case{{"-t", "-u"}, defaults.with_help().plain()},
        // Flags: one letter each.
        parse_case{{"-ou"}, defaults.order()}, parse_case{{"--ordered"}, defaults.order()},
        parse_case{{"-u"}, defaults.plain()}, parse_case{{"--unicolour"}, defaults.plain()},
        parse_case{{"--u"}, defaults.plain()}, parse_case{{"-r"}, defaults.remove()},
        parse_case{{"--remove"}, defaults.remove()},
        // The later value wins; words that are not options are skipped.
        parse_case{{"-p", "2", "-p", "3"}, defaults.parallel(3)},
        parse_case{{"-t", "s", "--time=n"}, defaults.unit("n")},
        parse_case{{"file", "-u", "other"}, defaults.plain()}));

// Has its own fixture because TEST_F cannot use the parameterised one, but the globals are saved
// and reset in the same way.
class parse_options_texts : public unit::framework_globals {};

TEST_F(parse_options_texts, point_into_the_argument_vector) {
    argument_vector args({"-s=merged", "-t", "ns"});
    parse_options(args.argc(), args.argv());
    // These compare addresses, not texts. With the program name at index 0, "-s=merged" is argv[1]
    // and its value starts 3 characters in, after "-s=". The unit is the whole word argv[3].
    EXPECT_EQ(savelog, args.argv()[1] + 3);
    EXPECT_EQ(timeunit, args.argv()[3]);
}

} // namespace
