// The one place where a test's body is called.
#ifndef TEST_T_TEST_BODY_HPP
#define TEST_T_TEST_BODY_HPP

#include "test_t_core.h"

namespace test_t_internal {

// Calls the body; an exception that leaves it is caught, reported as a
// failure of the test, and goes no further.
void call_test_body(const func_t &test);

} // namespace test_t_internal

#endif
