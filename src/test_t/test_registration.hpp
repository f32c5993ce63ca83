// What TEST records about each test beside the registry: where the test is
// defined and the name of its function.
#ifndef TEST_T_TEST_REGISTRATION_HPP
#define TEST_T_TEST_REGISTRATION_HPP

#include "test_t_core.h"

namespace test_t_internal {

struct test_origin {
    void (*func)(void);
    const char *file;
    int line;
    const char *function;
};

// The record of a test that TEST registered, null for one registered by a
// direct call of append_func.
const test_origin *origin_of(void (*func)(void));

// The name that the report gives the function named `func` (its __func__):
// the function's own name, unless it is a test function whose name carries a
// __COUNTER__ value other than the test's number, in which case the name with
// the number.
const char *shown_function_name(const char *func);

} // namespace test_t_internal

#endif
