#include "log_files.hpp"

#include "run_status.hpp"
#include "standard_descriptors.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace test_t_internal {

namespace {

int run_folder = AT_FDCWD;
char run_folder_name[PATH_MAX] = ".";

// Set by the first log of a run that cannot be created.
std::atomic<bool> log_failure_reported{false};

// Variants tried after the name itself before giving up.
constexpr unsigned variants = 1000;

// A log gets a buffer as large as standard output's (report_line.cpp): the
// C library's 4 KiB, emptied into the file every sixty-odd pass lines, cost
// an ordered run more than the lines themselves. Each buffer is listed with
// its log until close_log; one whose log is still open when the process
// ends stays, for the C library's last flush of that log.
struct log_buffer {
    log_buffer *next;
    FILE *log;
    char bytes[64 * 1024];
};
pthread_mutex_t log_buffers_lock = PTHREAD_MUTEX_INITIALIZER;
log_buffer *log_buffers = nullptr;

// Without memory for it, the log keeps the C library's buffer.
void give_buffer(FILE *log) {
    auto *buffer = static_cast<log_buffer *>(std::malloc(sizeof(log_buffer)));
    if (buffer == nullptr)
        return;
    if (std::setvbuf(log, buffer->bytes, _IOFBF, sizeof buffer->bytes) != 0) {
        std::free(buffer);
        return;
    }
    buffer->log = log;
    // The workers open their logs at the same time.
    pthread_mutex_lock(&log_buffers_lock);
    buffer->next = log_buffers;
    log_buffers = buffer;
    pthread_mutex_unlock(&log_buffers_lock);
}

// Unlists the buffer of `log`; null when it has none of its own.
log_buffer *take_buffer(FILE *log) {
    pthread_mutex_lock(&log_buffers_lock);
    log_buffer *found = nullptr;
    for (log_buffer **link = &log_buffers; *link != nullptr; link = &(*link)->next) {
        if ((*link)->log == log) {
            found = *link;
            *link = found->next;
            break;
        }
    }
    pthread_mutex_unlock(&log_buffers_lock);
    return found;
}

int create_exclusive(const char *name) {
    return openat(run_folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Copies bytes [0, end) of `log` to `to`: in the kernel (sendfile, no copy
// through this process), or where the kernel refuses (a terminal, a file
// open for appending, a failed write) from the refused byte on through the
// streams, which also record any write error on `to`.
void copy_log_to(FILE *to, FILE *log, off_t end) {
    off_t done = 0;
    if (std::fflush(to) == 0) {
        while (done < end) {
            ssize_t sent = sendfile(fileno(to), fileno(log), &done, end - done);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                break;
        }
    }
    if (done >= end)
        return;
    fseeko(log, done, SEEK_SET);
    char piece[16 * 1024];
    std::size_t n = 0;
    while ((n = std::fread(piece, 1, sizeof piece, log)) != 0)
        std::fwrite(piece, 1, n, to);
}

} // namespace

void fix_run_folder() {
    reopen_closed_standard_descriptors();
    release_run_folder();
    int folder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
        run_folder = folder;
    if (getcwd(run_folder_name, sizeof run_folder_name) == nullptr)
        std::strcpy(run_folder_name, ".");
    log_failure_reported = false;
}

void release_run_folder() {
    if (run_folder != AT_FDCWD)
        close(run_folder);
    run_folder = AT_FDCWD;
}

const char *run_folder_path() {
    return run_folder_name;
}

FILE *open_log(char *name, std::size_t size, std::size_t index) {
    int fd = create_exclusive(name);
    int error = errno;
    std::size_t length = std::strlen(name);
    for (unsigned variant = 1; fd < 0 && error == EEXIST && variant <= variants; ++variant) {
        name[length] = '\0';
        std::snprintf(name + length, size - length, "_%u", variant);
        fd = create_exclusive(name);
        error = errno;
    }
    FILE *log = fd < 0 ? nullptr : fdopen(fd, "w+");
    if (log != nullptr)
        give_buffer(log);
    if (log == nullptr) {
        if (fd >= 0) {
            error = errno;
            close(fd);
        }
        name[length] = '\0';
        run_status::report_lost();
        // Where one log cannot be created (a read-only folder, too many open
        // files) the others mostly cannot either: one message says it for all.
        if (!log_failure_reported.exchange(true))
            std::fprintf(stderr,
                         "test_t: cannot create log file %s (%s); thread[%zu] and any other "
                         "thread without a log report on standard output\n",
                         name, std::strerror(error), index);
    }
    return log;
}

int open_save_descriptor(const char *name) {
    return openat(run_folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

FILE *open_save_file(const char *name) {
    int fd = open_save_descriptor(name);
    FILE *save = fd < 0 ? nullptr : fdopen(fd, "w");
    if (save == nullptr) {
        int error = errno;
        if (fd >= 0)
            close(fd);
        run_status::report_lost();
        std::fprintf(stderr,
                     "test_t: cannot create save file %s (%s); the merged log is printed only\n",
                     name, std::strerror(error));
    }
    return save;
}

void close_log(FILE *log) {
    log_buffer *buffer = take_buffer(log);
    std::fclose(log);
    std::free(buffer);
}

void remove_log(const char *name) {
    unlinkat(run_folder, name, 0);
}

void copy_log(FILE *log, FILE *save) {
    // What the stream still holds goes to the file first: the copy reads the
    // file.
    std::fflush(log);
    off_t end = lseek(fileno(log), 0, SEEK_END);
    copy_log_to(stdout, log, end < 0 ? 0 : end);
    if (save != nullptr)
        copy_log_to(save, log, end < 0 ? 0 : end);
}

bool log_ends_mid_line(FILE *log) {
    off_t end = lseek(fileno(log), 0, SEEK_END);
    char last = '\n';
    return end > 0 && pread(fileno(log), &last, 1, end - 1) == 1 && last != '\n';
}

} // namespace test_t_internal
