// The lines of a report, one at a time, from a text in memory or from a file
// descriptor, so that a report of any size is read in a buffer that holds
// little more than its longest line.
#ifndef TEST_T_JUNIT_LINE_READER_HPP
#define TEST_T_JUNIT_LINE_READER_HPP

#include <cstddef>
#include <string_view>

namespace test_t_junit {

class line_reader {
  public:
    explicit line_reader(std::string_view text);
    // Reads `fd` to its end. Every byte read is also written to `copy_fd`
    // when it is not -1 (the reader keeps a pipe's text for a second pass).
    // Read and write errors throw std::system_error.
    explicit line_reader(int fd, int copy_fd = -1);
    ~line_reader();
    line_reader(const line_reader &) = delete;
    line_reader &operator=(const line_reader &) = delete;

    bool at_end() const { return at_end_; }
    // The current line without its line break; valid until next().
    std::string_view line() const { return line_; }
    void next();
    // The 0-based number of the current line; the number of lines at the end.
    std::size_t index() const { return index_; }

  private:
    // Reads more of the input behind what is still unread; false at its end.
    bool fill();
    void grow(std::size_t capacity);
    void load_line();

    int fd_ = -1;
    int copy_fd_ = -1;
    // Grown with realloc: a long line's buffer is neither zeroed nor, once
    // the system maps it, copied.
    char *buffer_ = nullptr;
    std::size_t capacity_ = 0;
    const char *data_ = nullptr;
    std::size_t begin_ = 0; // the first unread byte
    std::size_t end_ = 0;   // behind the last byte read
    bool input_done_ = false;
    bool at_end_ = false;
    std::string_view line_;
    std::size_t index_ = 0;
};

} // namespace test_t_junit

#endif
