/*
 * Splits input into lines that are views into a buffer, not copies. Each step searches the unread
 * bytes from begin_ to end_ for a line break and, when none is found, has more read behind them.
 * Reading may move or reallocate those bytes, which is why a line lasts only until the next step.
 */
#include "line_reader.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <unistd.h>

namespace test_t_junit {

namespace {

constexpr std::size_t read_size = 1 << 20;

void write_all(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw std::system_error(errno, std::generic_category(), "temporary file");
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace

// Views the caller's memory, which must outlive the reader. input_done_ starts true, so fill()
// never touches the null buffer_.
line_reader::line_reader(std::string_view text)
    : data_(text.data()), end_(text.size()), input_done_(true) {
    load_line();
}

line_reader::line_reader(int fd, int copy_fd) : fd_(fd), copy_fd_(copy_fd) {
    grow(read_size);
    load_line();
}

line_reader::~line_reader() {
    std::free(buffer_);
}

void line_reader::grow(std::size_t capacity) {
    char *grown = static_cast<char *>(std::realloc(buffer_, capacity));
    if (grown == nullptr)
        throw std::bad_alloc();
    // Set only after success: a failed realloc leaves the old block valid and still owned by
    // buffer_.
    buffer_ = grown;
    capacity_ = capacity;
    data_ = buffer_;
}

void line_reader::next() {
    if (at_end_)
        return;
    ++index_;
    load_line();
}

bool line_reader::fill() {
    if (input_done_)
        return false;
    // Keep the unread bytes, at the front of a buffer that has room for more.
    std::size_t unread = end_ - begin_;
    std::memmove(buffer_, buffer_ + begin_, unread);
    begin_ = 0;
    end_ = unread;
    // Doubles once less than 524288 bytes are free, so a long line costs few reallocations.
    if (capacity_ - end_ < read_size / 2)
        grow(capacity_ * 2);
    for (;;) {
        ssize_t got = ::read(fd_, buffer_ + end_, capacity_ - end_);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::system_error(errno, std::generic_category(), "standard input");
        if (got == 0) {
            input_done_ = true;
            return false;
        }
        if (copy_fd_ != -1)
            write_all(copy_fd_, buffer_ + end_, static_cast<std::size_t>(got));
        end_ += static_cast<std::size_t>(got);
        return true;
    }
}

void line_reader::load_line() {
    // Where the search for the line break goes on after more is read.
    std::size_t searched = begin_;
    for (;;) {
        const void *found = std::memchr(data_ + searched, '\n', end_ - searched);
        if (found != nullptr) {
            std::size_t at = static_cast<std::size_t>(static_cast<const char *>(found) - data_);
            line_ = std::string_view(data_ + begin_, at - begin_);
            begin_ = at + 1;
            return;
        }
        // Kept as a distance because fill() resets begin_ to 0. With begin_ 10 and end_ 25, the
        // search resumes at 15, the first new byte.
        std::size_t offset = end_ - begin_;
        if (!fill())
            break;
        searched = begin_ + offset;
    }
    // The last line may lack its line break.
    if (begin_ == end_) {
        at_end_ = true;
        line_ = {};
        return;
    }
    line_ = std::string_view(data_ + begin_, end_ - begin_);
    begin_ = end_;
}

} // namespace test_t_junit
