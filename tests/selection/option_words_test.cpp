// The added options are exact words: an ordinary word that merely shares a
// letter with one of them is skipped, and none of them takes its value from
// a next word that begins with "-".
#include "option_words.hpp"
#include "test_t_support.hpp"

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <set>

using namespace test_t_support;

namespace {

using test_t_internal::find_option_word;
using test_t_internal::option_word;

void PrintTo(const std::vector<std::string> &arguments, std::ostream *os) {
    for (const std::string &argument : arguments)
        *os << (argument.empty() ? "''" : argument) << ' ';
}

TEST(option_words, none_begins_with_a_letter_that_selects_by_its_first_letter) {
    std::size_t count = 0;
    const option_word *words = test_t_internal::option_words(count);
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        const char *spelling = words[i].spelling;
        ASSERT_EQ(spelling[0], '-') << spelling;
        char letter = spelling[1] == '-' ? spelling[2] : spelling[1];
        EXPECT_EQ(std::strchr("hptuorsw", letter), nullptr) << spelling;
    }
}

struct word_case {
    const char *argument;
    const char *spelling; // of the row found; null: none
};

void PrintTo(const word_case &c, std::ostream *os) {
    *os << '"' << c.argument << '"';
}

class exact_word : public ::testing::TestWithParam<word_case> {};

TEST_P(exact_word, is_found_only_as_spelled) {
    const option_word *word = find_option_word(GetParam().argument);
    if (GetParam().spelling == nullptr) {
        EXPECT_EQ(word, nullptr) << word->spelling;
        return;
    }
    ASSERT_NE(word, nullptr);
    EXPECT_STREQ(word->spelling, GetParam().spelling);
}

INSTANTIATE_TEST_SUITE_P(
    arguments, exact_word,
    ::testing::Values(word_case{"-f", "-f"}, word_case{"-f=x", "-f"}, word_case{"-f=", "-f"},
                      word_case{"--filter", "--filter"}, word_case{"--filter=-x", "--filter"},
                      word_case{"-j", "-j"}, word_case{"--junit=a.xml", "--junit"},
                      word_case{"-l", "-l"}, word_case{"--list", "--list"},
                      word_case{"-fx", nullptr}, word_case{"--fast", nullptr},
                      word_case{"--filters", nullptr}, word_case{"--f", nullptr},
                      word_case{"--jobs", nullptr}, word_case{"-j4", nullptr},
                      word_case{"--junit-file=x", nullptr}, word_case{"--long", nullptr},
                      word_case{"--log-level", nullptr}, word_case{"--list=1", nullptr},
                      word_case{"-l=", nullptr}, word_case{"list", nullptr},
                      word_case{"", nullptr}));

std::set<std::string> files_in(const std::string &directory) {
    std::set<std::string> names;
    if (DIR *dir = opendir(directory.c_str())) {
        while (dirent *entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

struct skipped_case {
    std::vector<std::string> arguments;
    // The command line that must give the same run.
    std::vector<std::string> same_as;
};

void PrintTo(const skipped_case &c, std::ostream *os) {
    PrintTo(c.arguments, os);
}

class ordinary_word : public ::testing::TestWithParam<skipped_case> {};

// Each of these once selected an added option by its first letter: JUnit
// written over a file named 4, a list in place of the run, -u taken as a
// filter, a filter refused that was never typed.
TEST_P(ordinary_word, is_skipped_and_leaves_the_run_as_without_it) {
    temporary_directory directory;
    std::ofstream(directory.path() + "/4") << "kept\n";
    run_options options;
    options.directory = directory.path();
    run_result r = run_fixture("named_tests", GetParam().arguments, options);
    run_result expected = run_fixture("named_tests", GetParam().same_as);
    EXPECT_TRUE(r.exited && r.exit_status == expected.exit_status) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(normalise(r.out), normalise(expected.out));
    EXPECT_EQ(read_file(directory.path() + "/4"), "kept\n");
    EXPECT_EQ(files_in(directory.path()), std::set<std::string>{"4"});
}

INSTANTIATE_TEST_SUITE_P(
    command_lines, ordinary_word,
    ::testing::Values(skipped_case{{"--jobs", "4"}, {}}, skipped_case{{"-u", "--jobs=4"}, {"-u"}},
                      skipped_case{{"--long"}, {}}, skipped_case{{"--log-level", "3"}, {}},
                      skipped_case{{"--foo", "-u"}, {"-u"}}, skipped_case{{"--fast"}, {}},
                      skipped_case{{"-u", "-fx", "--list=1", "-jx"}, {"-u"}},
                      skipped_case{{"-u", "--filters", "alpha"}, {"-u"}}));

} // namespace
