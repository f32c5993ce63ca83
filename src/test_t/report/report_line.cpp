#include "report_line.hpp"

#include "counting.hpp"

#include "run_state.hpp"
#include "run_status.hpp"
#include "test_t.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

// Standard output that is a file or a pipe gets a larger buffer than the C
// library's 4 KiB: a run writes a line for every expectation, and every time
// the buffer fills, a system call empties it. A terminal keeps its line
// buffering. This runs before main, so before any output in the usual case;
// the C library flushes what a stream holds when its buffer is replaced.
char standard_output_buffer[64 * 1024];

__attribute__((constructor)) void buffer_standard_output() {
    if (!isatty(STDOUT_FILENO))
        std::setvbuf(stdout, standard_output_buffer, _IOFBF, sizeof standard_output_buffer);
}

} // namespace

namespace test_t_internal {

// The thread's index is its own (this_thread_index): asking
// id_of_thread_executed() would write its fault line for every line of a
// thread without one.
FILE *log_stream_of_thread() {
    long index = this_thread_index;
    if (index < 0 || f_ou_th == nullptr || f_ou_th[index] == nullptr)
        return stdout;
    return f_ou_th[index];
}

void write_to_owners_log(const char *data, std::size_t size) {
    if (!write_while_owner_runs(
            [](void *, const char *bytes, std::size_t count, long runner) {
                FILE *log = f_ou_th != nullptr ? f_ou_th[runner] : nullptr;
                if (log == nullptr)
                    return false;
                write_report_bytes(bytes, count, log);
                return true;
            },
            nullptr, data, size))
        write_report_bytes(data, size, stdout);
}

void line::grow(std::size_t extra) {
    std::size_t capacity = capacity_ * 2;
    while (capacity < size_ + extra)
        capacity *= 2;
    auto grown = std::make_unique<char[]>(capacity);
    std::memcpy(grown.get(), data_, size_);
    heap_ = std::move(grown);
    data_ = heap_.get();
    capacity_ = capacity;
}

line &line::maybe_null(const char *s) {
    return text(s == nullptr ? "(null)" : s);
}

line &line::number(unsigned long v) {
    char digits[24];
    char *first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return text(std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first)));
}

line &line::number(long v) {
    if (v >= 0)
        return number(static_cast<unsigned long>(v));
    text("-");
    // Negate in unsigned arithmetic so that the smallest long is safe.
    return number(0UL - static_cast<unsigned long>(v));
}

line &line::colour_only(std::string_view s) {
    return unicolour ? *this : text(s);
}

namespace {

// The value that "%lf" prints, as a count of millionths: the double's exact
// binary value times 10^6, rounded to nearest with ties to even, as printf
// rounds. False where printf is left to do it: magnitudes from 2^43 up (the
// count would not fit), infinities, NaN, and another rounding mode.
bool millionths_of(double v, std::uint64_t &millionths) {
    double magnitude = std::fabs(v);
    if (!(magnitude < 0x1p43) || std::fegetround() != FE_TONEAREST)
        return false;
    int exponent = 0;
    double fraction = std::frexp(magnitude, &exponent);
    // magnitude = mantissa / 2^shift exactly, with shift >= 10.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int shift = 53 - exponent;
    millionths = 0;
    if (shift >= 128)
        return true; // below 2^-74: rounds to 0
    unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000u;
    unsigned __int128 whole = scaled >> shift;
    unsigned __int128 rest = scaled - (whole << shift);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    millionths = static_cast<std::uint64_t>(whole);
    if (rest > half || (rest == half && (millionths & 1) != 0))
        ++millionths;
    return true;
}

} // namespace

line &line::fixed(double v) {
    // Every time in the report passes here: printf's general machinery costs
    // more than the rest of an empty test's lines together.
    std::uint64_t millionths = 0;
    if (millionths_of(v, millionths)) {
        if (std::signbit(v))
            text("-");
        number(static_cast<unsigned long>(millionths / 1000000)).text(".");
        char decimals[6];
        std::uint64_t rest = millionths % 1000000;
        for (int i = 5; i >= 0; --i, rest /= 10)
            decimals[i] = static_cast<char>('0' + rest % 10);
        return text(std::string_view(decimals, sizeof decimals));
    }
    char digits[512];
    int n = std::snprintf(digits, sizeof digits, "%lf", v);
    if (n < 0)
        return *this;
    if (static_cast<std::size_t>(n) < sizeof digits)
        return text(std::string_view(digits, static_cast<std::size_t>(n)));
    // Only a time of more than 10^500 units could get here; keep it whole.
    auto big = std::make_unique<char[]>(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.get(), static_cast<std::size_t>(n) + 1, "%lf", v);
    return text(std::string_view(big.get(), static_cast<std::size_t>(n)));
}

line &line::elapsed(timespec end, timespec start) {
    switch (report_unit()) {
    case time_unit::seconds:
        return fixed(diff_timespec_seconds(end, start)).text(" s");
    case time_unit::nanoseconds:
        return number(diff_timespec_nanoseconds(end, start)).text(" ns");
    case time_unit::milliseconds:
        break;
    }
    return fixed(diff_timespec_milliseconds(end, start)).text(" ms");
}

__thread void (*test_output_sink)(const char *, std::size_t) = nullptr;
__thread std::string *held_report = nullptr;

namespace {

ssize_t write_copied(void *, const char *data, std::size_t size) {
    write_report(data, size);
    if (test_output_sink != nullptr)
        test_output_sink(data, size);
    return static_cast<ssize_t>(size);
}

// One per thread, made when first needed and closed when the thread ends.
class copying_stream_of_thread {
  public:
    copying_stream_of_thread() = default;
    copying_stream_of_thread(const copying_stream_of_thread &) = delete;
    copying_stream_of_thread &operator=(const copying_stream_of_thread &) = delete;
    ~copying_stream_of_thread() {
        if (stream_ != nullptr)
            std::fclose(stream_);
    }
    FILE *get() {
        if (stream_ == nullptr) {
            cookie_io_functions_t io{nullptr, write_copied, nullptr, nullptr};
            stream_ = fopencookie(nullptr, "w", io);
            // Unbuffered, so that its text stays in place between the lines
            // that the framework writes to the report stream itself.
            if (stream_ != nullptr)
                std::setvbuf(stream_, nullptr, _IONBF, 0);
        }
        return stream_;
    }

  private:
    FILE *stream_ = nullptr;
};

thread_local copying_stream_of_thread copying;

} // namespace

FILE *copying_stream() {
    FILE *stream = copying.get();
    return stream != nullptr ? stream : report_stream();
}

bool report_lost_output(FILE *stream, const char *name) {
    bool flushed = std::fflush(stream) == 0;
    int error = errno;
    if (flushed && !std::ferror(stream))
        return false;
    run_status::report_lost();
    std::fprintf(stderr, "test_t: some of the report could not be written to %s (%s)\n", name,
                 flushed ? "an earlier write failed" : std::strerror(error));
    std::clearerr(stream);
    return true;
}

time_unit report_unit() {
    char first = timeunit == nullptr ? '\0' : timeunit[0];
    if (first == 's')
        return time_unit::seconds;
    if (first == 'n')
        return time_unit::nanoseconds;
    return time_unit::milliseconds;
}

timespec now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

} // namespace test_t_internal
