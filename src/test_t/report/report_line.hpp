// Building report lines: each line is assembled in memory and handed to its
// stream with a single write, so lines of concurrent threads interleave whole.
#ifndef TEST_T_REPORT_LINE_HPP
#define TEST_T_REPORT_LINE_HPP

#include "run_state.hpp"
#include "test_t_core.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace test_t_internal {

inline constexpr std::string_view green = "\033[0;32m";
inline constexpr std::string_view red = "\033[0;31m";
inline constexpr std::string_view reset = "\033[0m";

// The calling thread's log in an ordered parallel run; standard output when
// the thread has none (a thread that a test started: see write_report).
FILE *log_stream_of_thread();

// The stream every report line goes to: the calling thread's log in an
// ordered parallel run, standard output otherwise (and whenever the calling
// thread has no log). Inline: every pass line asks for it.
inline FILE *report_stream() {
    return ordered && parallel_run_now() ? log_stream_of_thread() : stdout;
}

// In an ordered parallel run, on a thread without a log of its own: `size`
// bytes of its report into the log of the worker that runs the test that
// owns the thread, while that test runs; standard output otherwise.
void write_to_owners_log(const char *data, std::size_t size);

// True on a thread that writes its report through write_to_owners_log.
inline bool writes_to_owners_log() {
    return this_thread_index < 0 && ordered && parallel_run_now();
}

// While set, what the test on the calling thread writes through TEST_STREAM
// is also handed here: the capture of a test's own output that a reporter
// asked for (run_events.hpp). The framework's own lines are not.
// (__thread: a thread_local read from another file goes through a call
// that checks for an initialiser; initial-exec, as running_record in
// counting.hpp.)
extern __thread void (*test_output_sink)(const char *data, std::size_t size)
    __attribute__((tls_model("initial-exec")));

// While test_output_sink is set, the stream that test bodies write to
// (TEST_STREAM): what it is given goes to report_stream() and to the sink.
FILE *copying_stream();

// `size` bytes of the report, written to `stream` in one write.
inline void write_report_bytes(const char *data, std::size_t size, FILE *stream) {
    std::fwrite(data, 1, size, stream);
}

// While set (a brief run), the calling thread's report is kept here instead
// of written: a test's lines reach the report only if it fails, and the
// run's framing lines not at all.
extern __thread std::string *held_report __attribute__((tls_model("initial-exec")));

// `size` bytes of the calling thread's report, in one write, where its lines
// go.
inline void write_report(const char *data, std::size_t size) {
    if (__builtin_expect(held_report != nullptr, false))
        held_report->append(data, size);
    else if (__builtin_expect(writes_to_owners_log(), false))
        write_to_owners_log(data, size);
    else
        write_report_bytes(data, size, report_stream());
}

class line {
  public:
    // Provided rather than defaulted: `line()` would otherwise zero the whole
    // inline buffer before every line.
    line() {}
    line(const line &) = delete;
    line &operator=(const line &) = delete;

    // Inline, so that the pieces of known length are copied without a call:
    // the pass line of every expectation is built from them.
    line &text(std::string_view s) {
        if (s.size() > capacity_ - size_)
            grow(s.size());
        std::memcpy(data_ + size_, s.data(), s.size());
        size_ += s.size();
        return *this;
    }
    // A string that may be null, written as (null).
    line &maybe_null(const char *s);
    line &number(unsigned long v);
    line &number(long v);
    // `marker` wrapped in `colour` and the reset sequence, unless the report
    // is plain.
    line &marker(std::string_view colour, std::string_view marker) {
        if (unicolour)
            return text(marker);
        return text(colour).text(marker).text(reset);
    }
    // Text that only the coloured report carries.
    line &colour_only(std::string_view s);
    // An elapsed time in the report's unit: "<value> s", "<value> ms" or
    // "<value> ns".
    line &elapsed(timespec end, timespec start);
    // As "%lf" writes it.
    line &fixed(double v);

    void write_to(FILE *stream) const { write_report_bytes(data_, size_, stream); }
    void write() const { write_report(data_, size_); }
    std::string_view view() const { return {data_, size_}; }

  private:
    void grow(std::size_t extra);

    char inline_[512];
    std::unique_ptr<char[]> heap_;
    char *data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = sizeof inline_;
};

// Flushes `stream` and, when some of what was written to it is lost (a full
// disk, /dev/full, a pipe closed early), says so on standard error: the report
// is the run's result, so losing part of it must not pass in silence: the
// run's status turns to failed too. The error state is cleared, so that a
// later run reports only its own losses. True when something was lost.
bool report_lost_output(FILE *stream, const char *name);

// The time unit of the report, from the first character of `timeunit`.
enum class time_unit { seconds, milliseconds, nanoseconds };
time_unit report_unit();

timespec now();

} // namespace test_t_internal

#endif
