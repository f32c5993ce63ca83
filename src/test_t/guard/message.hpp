// A line for standard error built where nothing may be allocated and stdio
// may be stuck: in a signal handler, or while the run is ending abnormally.
#ifndef TEST_T_GUARD_MESSAGE_HPP
#define TEST_T_GUARD_MESSAGE_HPP

#include "running_tests.hpp"

#include <cstddef>
#include <cstdint>

namespace test_t_internal::guard {

class message {
  public:
    // A text that does not fit is cut; the line end always fits.
    message &text(const char *s);
    message &number(unsigned long value);
    // A duration as seconds with three decimals: "1.250 s".
    message &seconds(std::int64_t nanoseconds);
    // "SIGTERM (terminated)" for the signals the guard knows, "signal <n>"
    // for others.
    message &signal(int number);
    // "<description> on thread[<i>]", without the thread part where the test
    // runs on a thread without an index.
    message &test(const running_test &running);
    // Every test running now, as test() writes them, separated by ", ",
    // each followed by " for <seconds>" when `with_time` is set; "no test"
    // when none runs.
    message &running_now(bool with_time);
    // Ends the line with a line feed.
    message &end();

    const char *data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    char data_[2048];
    std::size_t size_ = 0;
};

// Writes the whole of `data` to `fd` with write(2), retrying after a signal;
// gives up silently on an error. Signal-safe.
void write_all(int fd, const char *data, std::size_t size);

} // namespace test_t_internal::guard

#endif
