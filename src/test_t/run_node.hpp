// Running one registered test with its start line and verdict, the step that
// the full and the selective runs share.
#ifndef TEST_T_RUN_NODE_HPP
#define TEST_T_RUN_NODE_HPP

#include "test_t_core.h"

namespace test_t_internal {

void run_node(const func_t &node);

} // namespace test_t_internal

#endif
