/*
 * Gives GoogleTest's command line flags their effect here, by translating each value into this
 * program's own options. The take_ functions store what they read in globals or in
 * added_options(), and return false with `error` filled when a value is unusable. The conversions
 * beneath them touch no shared state. Placing the output file and printing the list are separate
 * steps, which need the program's name and a finished plan.
 */
#include "googletest_flags.hpp"

#include "option_words.hpp"
#include "test_ids.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace test_t_internal {

namespace {

// GoogleTest's file for "xml" without a path. Not const: the JUnit file's
// global points to it as it points into the argument vector.
char default_output_file[] = "test_detail.xml";

// Compares whole words without regard to case: "FALSE" matches "false", but "fals" does not.
bool is_one_of(const char *text, std::initializer_list<const char *> words) {
    for (const char *word : words) {
        if (strcasecmp(text, word) == 0)
            return true;
    }
    return false;
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as a taken
// name.
bool exists(const std::string &path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// mkdir -p of the folders before the last "/".
bool make_folders(const std::string &path, std::string &error) {
    // The search starts at 1 to skip the root's slash: "/a/b/c.xml" makes "/a" and then "/a/b",
    // while "c.xml" makes nothing.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + folder + " for --gtest_output (" +
                    std::strerror(errno) + ")";
            return false;
        }
    }
    return true;
}

} // namespace

// True unless the value is one of the four negative words, so a flag given without a value (null)
// is on, and so is an empty or unknown one.
bool googletest_true(const char *value) {
    return value == nullptr || !is_one_of(value, {"0", "f", "false", "no"});
}

// '\0' stands for auto and is a valid answer; only nullopt says that the word was not understood.
std::optional<char> googletest_colour(const char *text) {
    if (is_one_of(text, {"yes", "true", "t", "1"}))
        return 'y';
    if (is_one_of(text, {"no", "false", "f", "0"}))
        return 'n';
    if (is_one_of(text, {"auto"}))
        return '\0';
    return std::nullopt;
}

std::optional<std::string> googletest_output_file(const char *text) {
    if (std::strcmp(text, "xml") == 0 || std::strcmp(text, "xml:") == 0)
        return std::string(default_output_file);
    if (std::strncmp(text, "xml:", 4) == 0)
        return std::string(text + 4);
    return std::nullopt;
}

bool place_googletest_output(std::string &path, const std::string &program, std::string &error) {
    // A trailing slash names a folder. "out/" with the program "unit" becomes "out/unit.xml" or,
    // if that exists, "out/unit_1.xml", then "out/unit_2.xml", until a name is free.
    if (!path.empty() && path.back() == '/') {
        std::string file = path + program + ".xml";
        for (unsigned k = 1; exists(file); ++k)
            file = path + program + "_" + std::to_string(k) + ".xml";
        path = file;
    }
    return make_folders(path, error);
}

bool take_googletest_list(char *value, std::string &) {
    added_options().googletest_list = googletest_true(value);
    return true;
}

// Keeps the pointer and makes no copy, so the argument's text must last as long as the filter is
// used.
bool take_googletest_filter(char *value, std::string &) {
    test_t_filter = value;
    added_options().filter_in_googletest_names = true;
    return true;
}

bool take_googletest_output(char *value, std::string &error) {
    if (!googletest_output_file(value)) {
        error =
            std::string("--gtest_output=") + value + ": the only output is xml (xml or xml:PATH)";
        return false;
    }
    // The file's name points into the argument, as -j's does.
    bool default_file = std::strcmp(value, "xml") == 0 || std::strcmp(value, "xml:") == 0;
    test_t_junit_file = default_file ? default_output_file : value + 4;
    added_options().junit_from_googletest = true;
    return true;
}

bool take_googletest_colour(char *value, std::string &error) {
    std::optional<char> colour = googletest_colour(value);
    // Tests the optional and not the character, so auto passes although its value is '\0'.
    if (!colour) {
        error = std::string("--gtest_color=") + value + ": the colour is yes, no or auto";
        return false;
    }
    added_options().colour = *colour;
    return true;
}

bool take_googletest_also_run_disabled(char *value, std::string &) {
    added_options().also_run_disabled = googletest_true(value);
    return true;
}

void list_in_googletest_format(const run_plan &plan) {
    std::vector<const planned_test *> tests;
    for (const planned_test &test : plan.tests)
        tests.push_back(&test);
    for (const planned_test &test : plan.disabled)
        tests.push_back(&test);
    // Restores the registry's order across the enabled and disabled tests that were appended one
    // after the other. The pointers lead into `plan`, which must not change meanwhile.
    std::stable_sort(tests.begin(), tests.end(), [](const planned_test *a, const planned_test *b) {
        return a->position < b->position;
    });
    // Each suite's tests, the suites in the order of their first test.
    std::vector<std::string> suites;
    std::unordered_map<std::string, std::vector<std::string>> names;
    for (const planned_test *test : tests) {
        std::string name = googletest_name(test->id);
        // Only the first dot splits: "A.b.c" is test "b.c" of suite "A". Without a dot, npos + 1
        // wraps to 0 and the whole name serves as both suite and test.
        std::size_t dot = name.find('.');
        std::string suite = name.substr(0, dot);
        // `added` is true only at a suite's first test, which keeps `suites` free of duplicates.
        auto [entry, added] = names.try_emplace(suite);
        if (added)
            suites.push_back(suite);
        entry->second.push_back(name.substr(dot + 1));
    }
    // Tests of one suite come out together even when others stood between them: A.x, B.y, A.z
    // prints A with x and z, then B with y.
    for (const std::string &suite : suites) {
        std::fprintf(stdout, "%s.\n", suite.c_str());
        for (const std::string &name : names[suite])
            std::fprintf(stdout, "  %s\n", name.c_str());
    }
    std::fflush(stdout);
}

} // namespace test_t_internal
