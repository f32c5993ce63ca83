// GoogleTest's command-line flags and environment variables, for the tools
// that drive a test program as a GoogleTest one (CMake's
// gtest_discover_tests, IDEs, gtest-parallel): their rows' take functions,
// the reading of their values and the list in GoogleTest's format.
#ifndef TEST_T_GOOGLETEST_FLAGS_HPP
#define TEST_T_GOOGLETEST_FLAGS_HPP

#include "run_plan.hpp"

#include <optional>
#include <string>

namespace test_t_internal {

bool take_googletest_list(char *value, std::string &error);
bool take_googletest_filter(char *value, std::string &error);
bool take_googletest_output(char *value, std::string &error);
bool take_googletest_colour(char *value, std::string &error);
bool take_googletest_also_run_disabled(char *value, std::string &error);

// A boolean flag's value: true alone (null) and for anything but "0", "f",
// "F", "false" and "no".
bool googletest_true(const char *value);

// yes, true, t or 1 give 'y'; no, false, f or 0 give 'n'; auto gives 0 (the
// usual colour rule); in any case. Nothing for any other text.
std::optional<char> googletest_colour(const char *text);

// The file that "xml" or "xml:PATH" names ("xml" and "xml:" alone: the
// default test_detail.xml); nothing for another format.
std::optional<std::string> googletest_output_file(const char *text);

// A PATH that ends in "/" is a folder: the file in it is <program>.xml, or
// <program>_1.xml, _2, ... when that exists already. The folders on the way
// are made. False, `error` saying why, when one cannot be made.
bool place_googletest_output(std::string &path, const std::string &program, std::string &error);

// The tests of the plan, disabled ones too, in GoogleTest's list format:
// "Suite." then "  Name" for each of its tests, the suites in the order of
// their first test.
void list_in_googletest_format(const run_plan &plan);

} // namespace test_t_internal

#endif
