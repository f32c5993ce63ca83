// What the parts of a parallel run share beyond the public globals.
#ifndef TEST_T_PARALLEL_STATE_HPP
#define TEST_T_PARALLEL_STATE_HPP

#include "test_t.h"

#include <pthread.h>

namespace test_t_internal {

inline constexpr size_t log_name_size = 256;

// Registry position of current_fn; guarded by mut_current_test like it.
extern size_t next_position;

// Hands out the next test: one pointer read and write and one increment under
// mut_current_test. False once every test has been handed out.
bool take_next_test(func_t *&node, size_t &position);

// Frees the tables of a parallel run and forgets them.
void release_parallel_tables();

} // namespace test_t_internal

#endif
