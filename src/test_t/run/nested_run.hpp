// A run that starts while another one is under way (from a test's body, or a
// thread that it started) would run over the state of the one under way: its
// tables, its counters, its logs. It is refused instead, as a failure of the
// test that asked for it.
#ifndef TEST_T_NESTED_RUN_HPP
#define TEST_T_NESTED_RUN_HPP

namespace test_t_internal {

// True, with a failure block for the calling thread's test, when a run is
// under way; `entry` names the function that was called.
bool refused_inside_a_run(const char *entry);

} // namespace test_t_internal

#endif
