// Bytes kept for later in bounded memory: the first ones in memory, the rest
// in an unnamed temporary file. A test may print any amount; whatever keeps
// it for a report must not grow with it.
#ifndef TEST_T_SPILL_STORE_HPP
#define TEST_T_SPILL_STORE_HPP

#include <cstddef>
#include <cstdio>
#include <string>

namespace test_t_internal {

class spill_store {
  public:
    explicit spill_store(std::size_t in_memory = 64 * 1024) : in_memory_(in_memory) {}
    ~spill_store();
    spill_store(const spill_store &) = delete;
    spill_store &operator=(const spill_store &) = delete;

    // Where the bytes start, as read() takes it.
    std::size_t append(const char *data, std::size_t size);
    std::size_t size() const { return size_; }
    // Calls `chunk(context, data, size)` over `size` bytes from `offset`, in
    // pieces of at most 64 KiB. Bytes that could not be kept (no temporary
    // file, a full disk) read as nothing.
    void read(std::size_t offset, std::size_t size,
              void (*chunk)(void *context, const char *data, std::size_t size),
              void *context) const;
    // Forgets everything; the temporary file, if any, is kept for reuse.
    void clear();

  private:
    std::size_t in_memory_;
    std::string memory_;
    std::FILE *file_ = nullptr;
    // Bytes in the file; the store's bytes past memory_ that it lost.
    std::size_t in_file_ = 0;
    std::size_t size_ = 0;
    bool file_failed_ = false;
};

} // namespace test_t_internal

#endif
