/*
 * Builds a line in a fixed buffer and writes it to a descriptor, with no allocation and no stdio.
 * The other appenders put their pieces in through text(), which stops one byte short of the
 * buffer's end, and return the message so that calls chain. end() comes last and may take that
 * spare byte; data() has no terminating null, so it is read together with size().
 */
#include "message.hpp"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace test_t_internal::guard {

namespace {

struct signal_text {
    int number;
    const char *name;
    const char *meaning;
};

constexpr signal_text signal_texts[] = {
    {SIGSEGV, "SIGSEGV", "segmentation fault"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGFPE, "SIGFPE", "arithmetic exception"},
    {SIGILL, "SIGILL", "illegal instruction"},
    {SIGABRT, "SIGABRT", "aborted"},
    {SIGTERM, "SIGTERM", "terminated"},
    {SIGINT, "SIGINT", "interrupted"},
    {SIGHUP, "SIGHUP", "hang-up"},
    {SIGQUIT, "SIGQUIT", "quit"},
    {SIGKILL, "SIGKILL", "killed"},
};

} // namespace

message &message::signal(int number) {
    for (const signal_text &known : signal_texts) {
        if (known.number == number)
            return text(known.name).text(" (").text(known.meaning).text(")");
    }
    return text("signal ").number(static_cast<unsigned long>(number));
}

message &message::text(const char *s) {
    // One byte stays free for the line end.
    while (*s != '\0' && size_ + 1 < sizeof data_)
        data_[size_++] = *s++;
    return *this;
}

message &message::number(unsigned long value) {
    // The largest 64-bit value has 20 digits, so 24 bytes hold it and the null.
    char digits[24];
    char *first = digits + sizeof digits - 1;
    *first = '\0';
    // The last digit comes out first, so the buffer fills from the back; testing after the step
    // makes 0 print as "0".
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return text(first);
}

message &message::seconds(std::int64_t nanoseconds) {
    if (nanoseconds < 0)
        nanoseconds = 0;
    auto milliseconds = static_cast<unsigned long>(nanoseconds / 1000000);
    number(milliseconds / 1000).text(".");
    unsigned long rest = milliseconds % 1000;
    // Zeros in front are kept: 1005 ms leaves a rest of 5 and gives "1.005 s".
    char decimals[4] = {static_cast<char>('0' + rest / 100),
                        static_cast<char>('0' + rest / 10 % 10), static_cast<char>('0' + rest % 10),
                        '\0'};
    return text(decimals).text(" s");
}

message &message::test(const running_test &running) {
    text(running.description);
    if (running.thread >= 0)
        text(" on thread[").number(static_cast<unsigned long>(running.thread)).text("]");
    return *this;
}

message &message::running_now(bool with_time) {
    // On the stack, as nothing may be allocated; tests beyond these 64 go unnamed.
    running_test running[64];
    std::size_t count = running_tests(running, sizeof running / sizeof running[0]);
    if (count == 0)
        return text("no test");
    // The oldest first reads best, but any order names them all; the list is
    // newest first, so it is read backwards.
    std::int64_t now = monotonic_ns();
    // Comparing before the decrement lets the unsigned index stop after 0: a count of 2 visits 1,
    // then 0, which gets no separator.
    for (std::size_t i = count; i-- > 0;) {
        test(running[i]);
        if (with_time)
            text(" for ").seconds(now - running[i].started_ns);
        if (i != 0)
            text(", ");
    }
    return *this;
}

message &message::end() {
    if (size_ < sizeof data_)
        data_[size_++] = '\n';
    return *this;
}

void write_all(int fd, const char *data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 also ends the loop, which could otherwise spin without progress.
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

} // namespace test_t_internal::guard
