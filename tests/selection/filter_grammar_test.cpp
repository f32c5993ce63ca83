// The filter's patterns: globs, ":" lists and the "-" of the tests left out.
#include "test_filter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_t_internal::glob_matches;
using test_t_internal::test_filter;

// One row of the glob table: the pattern, the text it is tried on, and whether the pattern has to
// cover that text from its first character to its last.
struct glob_case {
    const char *pattern;
    const char *text;
    bool matches;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of glob_case. Without it a failing row would be shown as raw bytes.
void PrintTo(const glob_case &c, std::ostream *os) {
    *os << '"' << c.pattern << "\" on \"" << c.text << '"';
}

class glob : public ::testing::TestWithParam<glob_case> {};

TEST_P(glob, matches_the_whole_id) {
    EXPECT_EQ(glob_matches(GetParam().pattern, GetParam().text), GetParam().matches);
}

// "*" may stand for no characters at all, so "a*" matches "a", while "?" takes exactly one: "t?"
// on "t12" leaves the "2" over and fails. "*a" fails on "beta.b" because the text goes on after
// its last "a". The row "a*a*a*a*b" has no "b" to find in twelve letters "a", so no way of sharing
// them out among the stars can match.
INSTANTIATE_TEST_SUITE_P(
    patterns, glob,
    ::testing::Values(glob_case{"alpha", "alpha", true}, glob_case{"alpha", "alphabet", false},
                      glob_case{"alph", "alpha", false}, glob_case{"*", "", true},
                      glob_case{"*", "anything#3", true}, glob_case{"a*", "a", true},
                      glob_case{"*a", "beta", true}, glob_case{"*a", "beta.b", false},
                      glob_case{"a*b*c", "aXbYc", true}, glob_case{"a*b*c", "aXbY", false},
                      glob_case{"?", "", false}, glob_case{"?", "x", true},
                      glob_case{"t?", "t12", false}, glob_case{"t??", "t12", true},
                      glob_case{"twin#?", "twin#1", true}, glob_case{"*#*", "#0", true},
                      glob_case{"suite.*", "suite.name", true}, glob_case{"**a**", "xay", true},
                      glob_case{"a*a*a*a*b", "aaaaaaaaaaaa", false}, glob_case{"", "", true},
                      glob_case{"", "x", false}));

struct filter_case {
    const char *filter;
    std::vector<std::string> selected; // of the ids below
};

// The order matters: the selection is gathered by walking this list and compared as a vector. That
// is why "beta:alpha" still expects alpha before beta.
const std::vector<std::string> ids = {"alpha", "beta", "twin#0", "#0", "twin#1", "s.name"};

void PrintTo(const filter_case &c, std::ostream *os) {
    *os << '"' << c.filter << '"';
}

class filter_selection : public ::testing::TestWithParam<filter_case> {};

TEST_P(filter_selection, runs_the_positives_minus_the_negatives) {
    std::string error;
    std::optional<test_filter> filter = test_filter::parse(GetParam().filter, error);
    // The assertion ends the test here when the filter is refused, because the loop below
    // dereferences the optional.
    ASSERT_TRUE(filter.has_value()) << error;
    std::vector<std::string> selected;
    for (const std::string &id : ids) {
        if (filter->selects(id))
            selected.push_back(id);
    }
    EXPECT_EQ(selected, GetParam().selected);
}

// With nothing before the "-", every id is a candidate: "-a*:b*" drops alpha and beta and keeps
// the other four. In "twin*:alpha-twin#1" the positives give alpha, twin#0 and twin#1, and the
// negative then takes twin#1 away. "*-alpha-beta" has the single negative "alpha-beta", which
// matches no id, so all six stay.
INSTANTIATE_TEST_SUITE_P(
    filters, filter_selection,
    ::testing::Values(
        filter_case{"*", ids}, filter_case{"alpha", {"alpha"}},
        filter_case{"alpha:beta", {"alpha", "beta"}}, filter_case{"beta:alpha", {"alpha", "beta"}},
        filter_case{"twin*", {"twin#0", "twin#1"}}, filter_case{"#*", {"#0"}},
        filter_case{"-twin*", {"alpha", "beta", "#0", "s.name"}},
        filter_case{"-twin*:#?", {"alpha", "beta", "s.name"}},
        filter_case{"*a*-beta", {"alpha", "s.name"}},
        filter_case{"twin*:alpha-twin#1", {"alpha", "twin#0"}}, filter_case{"s.*", {"s.name"}},
        filter_case{"nothing", {}}, filter_case{"alpha-alpha", {}},
        // Only the first "-" separates; a later one is part of a pattern.
        filter_case{"*-alpha-beta", ids},
        filter_case{"-a*:b*", {"twin#0", "#0", "twin#1", "s.name"}},
        // A ":" may stand before the "-" of the tests left out.
        filter_case{"*a*:-beta", {"alpha", "s.name"}},
        filter_case{"twin*:alpha:-twin#1", {"alpha", "twin#0"}},
        filter_case{"*:-*#?", {"alpha", "beta", "s.name"}}, filter_case{"s.*:-s.name", {}}));

// The ids here have the Suite.Name form. In "*.*:-*.N*:*.P*" both patterns after the "-" are
// negatives, so Negative and Positive go and the two Zero tests remain.
TEST(googletest_filter, runs_what_googletest_runs) {
    const std::vector<std::string> names = {"FactorialTest.Negative", "FactorialTest.Zero",
                                            "FactorialTest.Positive", "IsPrimeTest.Zero"};
    struct {
        const char *filter;
        std::vector<std::string> selected;
    } cases[] = {
        {"Factorial*:-*Zero", {"FactorialTest.Negative", "FactorialTest.Positive"}},
        {"Factorial*-*Zero", {"FactorialTest.Negative", "FactorialTest.Positive"}},
        {"*.Zero:IsPrime*:-Factorial*", {"IsPrimeTest.Zero"}},
        {"-*.Zero:*.Negative", {"FactorialTest.Positive"}},
        {"*.*:-*.N*:*.P*", {"FactorialTest.Zero", "IsPrimeTest.Zero"}},
    };
    for (const auto &c : cases) {
        std::string error;
        std::optional<test_filter> filter = test_filter::parse(c.filter, error);
        // These rows share one test, so the messages name the filter. A refused filter ends the
        // loop and leaves later rows untried, whereas a wrong selection is reported and the loop
        // goes on.
        ASSERT_TRUE(filter.has_value()) << c.filter << ": " << error;
        std::vector<std::string> selected;
        for (const std::string &name : names) {
            if (filter->selects(name))
                selected.push_back(name);
        }
        EXPECT_EQ(selected, c.selected) << c.filter;
    }
}

class refused_filter : public ::testing::TestWithParam<const char *> {};

// The error quotes the whole filter as it was given, not the part that is empty.
TEST_P(refused_filter, has_an_empty_pattern) {
    std::string error;
    EXPECT_FALSE(test_filter::parse(GetParam(), error).has_value());
    EXPECT_EQ(error, std::string("the filter \"") + GetParam() + "\" has an empty pattern");
}

// An empty pattern is refused on either side of the "-": "a:-" has one after it, "a::-b" one
// before it. The single ":" allowed before the "-" needs a pattern in front, so ":-b" is refused
// although "-b" alone would mean everything except b.
INSTANTIATE_TEST_SUITE_P(filters, refused_filter,
                         ::testing::Values("", ":", "a:", ":a", "a::b", "-", "a-", "-a:", "a::-b",
                                           ":-b", "a:-", "a-b::c"));

} // namespace
