#include "premature_exit_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace test_t_internal {

premature_exit_file::premature_exit_file(std::string path) : path_(std::move(path)) {
    // O_EXCL: neither an existing file nor the target of a symbolic link is
    // taken for this run's own.
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            std::fprintf(stderr,
                         "test_t: the premature exit file %s exists already; this run leaves it "
                         "as it is\n",
                         path_.c_str());
        else
            std::fprintf(stderr, "test_t: cannot create the premature exit file %s (%s)\n",
                         path_.c_str(), std::strerror(errno));
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0) {
        created_ = true;
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    close(fd);
}

void premature_exit_file::remove_at_end() const {
    if (!created_)
        return;
    // A test may have put something else in its place.
    struct stat info {};
    if (lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
        unlink(path_.c_str());
}

} // namespace test_t_internal
