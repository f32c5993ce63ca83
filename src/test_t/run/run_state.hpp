// State of the running process that the public globals do not carry: which
// thread of a parallel run this is and which test it is running.
#ifndef TEST_T_RUN_STATE_HPP
#define TEST_T_RUN_STATE_HPP

#include "test_t_core.h"

#include <cstddef>

namespace test_t_internal {

inline constexpr long no_thread_index = -1;

// is_parallel_nb as any thread reads it: a thread that a test started may
// still check while the main thread ends the run. A relaxed atomic load and
// store, plain ones on most machines.
inline bool parallel_run_now() {
    return __atomic_load_n(&is_parallel_nb, __ATOMIC_RELAXED);
}
inline void set_parallel_run(bool on) {
    __atomic_store_n(&is_parallel_nb, on, __ATOMIC_RELAXED);
}
inline constexpr std::size_t no_test = static_cast<std::size_t>(-1);

// Index of the calling thread in the tables of a parallel run: i on worker i,
// parallel_nb on the main thread, no_thread_index elsewhere. Each thread sets
// its own, so lookups never race with a worker that is still starting.
// (__thread and initial-exec, as running_record in counting.hpp: every check
// of a parallel run reads them.)
extern __thread long this_thread_index __attribute__((tls_model("initial-exec")));

// Registry position of the test that the calling worker is running. Test
// numbers restart in every source file; positions are unique.
extern __thread std::size_t this_test_position __attribute__((tls_model("initial-exec")));

// Number of entries in count_pass_test / count_fail_test, 0 when they do not
// exist.
extern std::size_t per_test_slots;

// Defined beside the framework's own sleep; see registry.cpp.
extern const char own_sleep_linked;

// Links a node whose blocks come from malloc (the release frees them) at
// the end of the registered tests, and counts it.
void append_node(func_t *node);
// A copy of a test's description from malloc, as the registry keeps it.
char *copy_of_description(const char *description);

// Ends the program with a message when memory runs out where the framework
// cannot go on without it.
[[noreturn]] void out_of_memory(const char *what);

} // namespace test_t_internal

#endif
