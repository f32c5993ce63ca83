#include "standard_descriptors.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace test_t_internal {

void reopen_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open takes the lowest free descriptor: this one.
        int null = open("/dev/null", O_RDWR);
        if (null != fd && null >= 0)
            close(null);
    }
}

} // namespace test_t_internal
