// The run globals, defined with their initial values from the one list in
// test_t_core.h.
#include "test_t_core.h"

#include <pthread.h>

extern "C" {

#define TEST_T_DEFINE_RUN_GLOBAL_(group, type, name, ...) type name = __VA_ARGS__;
TEST_T_RUN_GLOBALS(TEST_T_DEFINE_RUN_GLOBAL_)
#undef TEST_T_DEFINE_RUN_GLOBAL_

} // extern "C"
