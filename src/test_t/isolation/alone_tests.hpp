// The tests that run alone (TEST_ALONE): a parallel run hands one out only
// once every test before it has ended, and no other test while it runs.
#ifndef TEST_T_ISOLATION_ALONE_TESTS_HPP
#define TEST_T_ISOLATION_ALONE_TESTS_HPP

#include "test_t_core.h"

namespace test_t_internal {

// Marked before main (by the tests' constructors), read-only afterwards.
bool any_test_alone();
bool runs_alone(const func_t &node);

} // namespace test_t_internal

#endif
