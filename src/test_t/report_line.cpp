/*
 * Assembles a report line in one growing buffer and hands it to a stream in a single write. The
 * appending methods return the line so that calls chain, and numbers, markers and times all end in
 * text(), which makes room before it copies. The free functions choose the calling thread's
 * stream, the time unit and the clock reading, and tell of output that was lost.
 */
#include "report_line.hpp"

#include "run_state.hpp"
#include "test_t.h"

#include <cerrno>
#include <cstring>

namespace test_t_internal {

// Falls back to standard output when the thread has a negative index or no open log.
FILE *report_stream() {
    if (!(ordered && is_parallel_nb))
        return stdout;
    long index = id_of_thread_executed();
    if (index < 0 || f_ou_th == nullptr || f_ou_th[index] == nullptr)
        return stdout;
    return f_ou_th[index];
}

// Doubles until the text fits: from 256 with 250 used, 300 more bytes give 1024. The capacity must
// never be zero, or the loop would not end.
void line::reserve(std::size_t extra) {
    if (size_ + extra <= capacity_)
        return;
    std::size_t capacity = capacity_ * 2;
    while (capacity < size_ + extra)
        capacity *= 2;
    auto grown = std::make_unique<char[]>(capacity);
    std::memcpy(grown.get(), data_, size_);
    // This frees any earlier heap block, so the copy out of data_ has to come first.
    heap_ = std::move(grown);
    data_ = heap_.get();
    capacity_ = capacity;
}

line &line::text(std::string_view s) {
    reserve(s.size());
    std::memcpy(data_ + size_, s.data(), s.size());
    size_ += s.size();
    return *this;
}

line &line::maybe_null(const char *s) {
    return text(s == nullptr ? "(null)" : s);
}

line &line::number(unsigned long v) {
    char digits[24];
    char *first = digits + sizeof digits;
    // Digits are filled in from the end; testing after the first one makes 0 print as "0".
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

line &line::marker(std::string_view colour, std::string_view marker) {
    if (unicolour)
        return text(marker);
    return text(colour).text(marker).text(reset);
}

line &line::colour_only(std::string_view s) {
    return unicolour ? *this : text(s);
}

line &line::fixed(double v) {
    char digits[512];
    int n = std::snprintf(digits, sizeof digits, "%lf", v);
    if (n < 0)
        return *this;
    // The terminator needs a byte too: a length of 511 fits, 512 goes to the heap.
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

// A failed write shows only in the stream's error flag, which report_lost_output() reads later.
void line::write_to(FILE *stream) const {
    std::fwrite(data_, 1, size_, stream);
}

void report_lost_output(FILE *stream, const char *name) {
    bool flushed = std::fflush(stream) == 0;
    // Saved at once, before a later call can change errno.
    int error = errno;
    if (flushed && !std::ferror(stream))
        return;
    std::fprintf(stderr, "test_t: some of the report could not be written to %s (%s)\n", name,
                 flushed ? "an earlier write failed" : std::strerror(error));
    // Without this, the next call would report the same loss again.
    std::clearerr(stream);
}

// Only the first letter counts; null, empty or anything else means milliseconds.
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
