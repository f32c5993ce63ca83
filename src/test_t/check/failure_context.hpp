// What a failure block shows beside its own lines: the check's message and
// the TEST_INFO context of the thread that failed.
#ifndef TEST_T_FAILURE_CONTEXT_HPP
#define TEST_T_FAILURE_CONTEXT_HPP

#include <string>
#include <vector>

namespace test_t_internal {

// The message waiting for the next failure block of this thread; the block
// takes it (and leaves it empty).
std::string take_message();

// The context lines of this thread, outermost first.
const std::vector<std::string> &context_lines();

// Counts a failure block of this thread.
void count_failure_block();

} // namespace test_t_internal

#endif
