/*
 * Stores appended bytes in a string up to in_memory_, then in a temporary file, and reads them
 * back by offset. Offsets count from the store's first byte: those below memory_.size() lie in the
 * string, the later ones in the file at the offset less memory_.size().
 */
#include "spill_store.hpp"

#include <algorithm>
#include <unistd.h>

namespace test_t_internal {

spill_store::~spill_store() {
    if (file_ != nullptr)
        std::fclose(file_);
}

std::size_t spill_store::append(const char *data, std::size_t size) {
    std::size_t offset = size_;
    size_ += size;
    // With the default limit of 65536 and 65000 bytes held, an append of 1000 keeps 536 in memory
    // and sends 464 to the file.
    std::size_t room = memory_.size() < in_memory_ ? in_memory_ - memory_.size() : 0;
    std::size_t kept = std::min(room, size);
    // Once the file holds bytes, memory takes no more: the bytes stay in order.
    if (in_file_ == 0 && kept != 0) {
        memory_.append(data, kept);
        data += kept;
        size -= kept;
    }
    if (size == 0)
        return offset;
    if (file_ == nullptr && !file_failed_) {
        file_ = std::tmpfile();
        file_failed_ = file_ == nullptr;
    }
    if (file_ != nullptr) {
        if (::pwrite(fileno(file_), data, size, static_cast<off_t>(in_file_)) ==
            static_cast<ssize_t>(size))
            in_file_ += size;
        else
            file_failed_ = true;
    }
    return offset;
}

void spill_store::read(std::size_t offset, std::size_t size,
                       void (*chunk)(void *context, const char *data, std::size_t size),
                       void *context) const {
    std::size_t end = std::min(offset + size, size_);
    if (offset < memory_.size()) {
        std::size_t upto = std::min(end, memory_.size());
        for (std::size_t at = offset; at < upto; at += 64 * 1024)
            chunk(context, memory_.data() + at, std::min<std::size_t>(64 * 1024, upto - at));
        offset = upto;
    }
    if (file_ == nullptr || offset >= end)
        return;
    // Here offset is at or past the end of memory_ and below end, so neither subtraction below can
    // wrap.
    char buffer[64 * 1024];
    std::size_t at = offset - memory_.size();
    // size_ also counts bytes that were lost, so in_file_ sets the limit.
    std::size_t stop = std::min(end - memory_.size(), in_file_);
    while (at < stop) {
        ssize_t got = ::pread(fileno(file_), buffer, std::min(sizeof buffer, stop - at),
                              static_cast<off_t>(at));
        if (got <= 0)
            return;
        chunk(context, buffer, static_cast<std::size_t>(got));
        at += static_cast<std::size_t>(got);
    }
}

// The file is not truncated: with in_file_ at 0 its old bytes are out of reach, and new ones
// overwrite them.
void spill_store::clear() {
    memory_.clear();
    size_ = 0;
    in_file_ = 0;
    file_failed_ = false;
}

} // namespace test_t_internal
