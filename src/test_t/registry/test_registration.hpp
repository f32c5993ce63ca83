// The names of TEST's tests: the test's number within its file, and the names
// of test functions as the report shows them.
#ifndef TEST_T_TEST_REGISTRATION_HPP
#define TEST_T_TEST_REGISTRATION_HPP

#include "test_t_core.h"

#include <string>

namespace test_t_internal {

// The name of the function of the test that `description` describes, its
// __func__ ("TEST(a): test N° 3|" gives TEST_a____3, "TEST(s, n): test N° 4|"
// TEST_s_n____4, unless the test was renumbered: see numbered_description);
// empty when the description is not one that TEST writes.
std::string function_of_description(const char *description);
// The same, taken from the description's text alone.
std::string function_of_numbered_description(const char *description);

// The description that a test registered as `description` with `counter`
// (the __COUNTER__ value in its function's name) and number `number` is
// listed by: the description itself when the two agree, else the one with
// the number; the function keeps its name, which function_of_description
// then gives for the listed description.
std::string numbered_description(const char *description, long counter, unsigned number);

} // namespace test_t_internal

#endif
