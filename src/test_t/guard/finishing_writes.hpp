// The writes that finish a report once its tests have ended: the merge of an
// ordered run's logs, the JUnit file. A termination signal that arrives
// during one of them waits for it (up to a deadline) and ends the run once
// it is complete; an end that cannot wait (a second signal, the deadline, a
// crash) says that it is incomplete.
#ifndef TEST_T_GUARD_FINISHING_WRITES_HPP
#define TEST_T_GUARD_FINISHING_WRITES_HPP

#include "message.hpp"

#include <cstdint>

namespace test_t_internal::guard {

// For the watch: true when a termination signal that arrived at
// `arrived_ns` (CLOCK_MONOTONIC) is to wait for the write under way; the
// write's release then ends the run.
bool termination_waits(std::int64_t arrived_ns);

// True from hold_termination() until release_termination(). Signal-safe.
bool write_under_way();
// True once the write under way is complete. Signal-safe.
bool write_complete();
// Appends what is being written ("the JUnit file out.xml"). Signal-safe.
message &name_of_write(message &line);

} // namespace test_t_internal::guard

#endif
