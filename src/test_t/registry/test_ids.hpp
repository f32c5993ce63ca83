// The ids that name tests from outside the program: on the command line, in
// ctest, in JUnit files and in Bazel.
#ifndef TEST_T_TEST_IDS_HPP
#define TEST_T_TEST_IDS_HPP

#include "test_t_core.h"

#include <string>
#include <string_view>
#include <vector>

namespace test_t_internal {

// The name part of a description, "TEST(<name>): test N° <n>|", as an id
// piece: a two-part name "suite, name" reads suite.name, and any character
// other than a letter, a digit, '_', '.' or '/' becomes '_' (so '#' stays
// free for the rank; '/' parts the instances of a parameterized or typed
// test, "Prefix/Suite.Name/0"). A description of any other shape is read whole the same way.
std::string name_of(std::string_view description);

// One id per test of `list`, in list order. A name held by one test is its
// id; a name that several tests share is name#k for each of them, k counting
// from 0 in list order; an empty name is always #k.
std::vector<std::string> test_ids(const func_t *list);

// The suite that GoogleTest's flags and list give a test whose id has no
// suite: TEST(name) is test_t.name there.
inline constexpr std::string_view googletest_suite_of_one_part_tests = "test_t";

// An id as GoogleTest names tests, Suite.Name: the id itself when it has a
// suite (a "."), else test_t.id.
std::string googletest_name(std::string_view id);

} // namespace test_t_internal

#endif
