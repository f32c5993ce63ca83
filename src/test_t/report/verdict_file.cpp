/*
 * Writes a small text file with the status and test counts of the process, or with the ids of a
 * plan. path() settles the destination once, from the environment unless send_to() came first, and
 * an empty path turns the rest off. run_started() adds a shared counter to the listeners;
 * run_finished() removes it and writes the file anew. The counts are not reset between runs, so a
 * second run's file covers both.
 */
#include "verdict_file.hpp"

#include "run_events.hpp"
#include "start_folder.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace test_t_internal::verdict_file {

namespace {

const char variable[] = "TEST_T_VERDICT_FILE";

struct destination {
    bool taken = false;
    std::string path;
    pid_t owner = 0;
};

destination &file() {
    static destination d;
    return d;
}

// Empty when no file is asked for, or in a process forked from the one that
// was asked.
const std::string &path() {
    destination &d = file();
    if (!d.taken) {
        // Set even when the variable is missing: the environment is asked only once.
        d.taken = true;
        if (const char *value = std::getenv(variable); value != nullptr && value[0] != '\0') {
            d.path = in_start_folder(value);
            d.owner = getpid();
        }
        // Programs started from here on would otherwise inherit the variable and could write over
        // this file.
        unsetenv(variable);
    }
    static const std::string none;
    return d.owner == getpid() ? d.path : none;
}

void write_whole(const std::string &text) {
    const std::string &name = path();
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    bool written = fd >= 0;
    // write() may take only part of the text, so the loop goes on from done; an interrupted call
    // is repeated, and a result of 0 counts as a failure.
    for (std::size_t done = 0; written && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    // Saved at once, since close() may change errno before the message is printed.
    int error = errno;
    if (fd >= 0 && close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        std::fprintf(stderr, "test_t: cannot write the verdict file %s (%s)\n", name.c_str(),
                     std::strerror(error));
}

// The counts of the process's runs; tests end on the workers' threads.
class counts : public events::listener {
  public:
    void test_ended(const events::test_end &end) override {
        tests.fetch_add(1, std::memory_order_relaxed);
        if (end.result == events::verdict::skipped)
            skipped.fetch_add(1, std::memory_order_relaxed);
        else if (end.result != events::verdict::passed)
            failed.fetch_add(1, std::memory_order_relaxed);
    }

    std::atomic<unsigned long> tests{0};
    std::atomic<unsigned long> failed{0};
    std::atomic<unsigned long> skipped{0};
};

counts &process_counts() {
    static counts c;
    return c;
}

} // namespace

bool no_run_yet() {
    // Reads the flag directly, because path() would settle the destination and change the answer.
    return !file().taken;
}

void send_to(int fd) {
    destination &d = file();
    d.taken = true;
    // Descriptor 7 becomes "/dev/fd/7", so write_whole() can open it like a file.
    d.path = "/dev/fd/" + std::to_string(fd);
    d.owner = getpid();
    unsetenv(variable);
}

void run_started() {
    if (!path().empty())
        events::listen(process_counts());
}

void run_finished(int status) {
    if (path().empty())
        return;
    counts &c = process_counts();
    events::stop_listening(c);
    write_whole("test_t verdict\nstatus " + std::to_string(status) + "\ntests " +
                std::to_string(c.tests.load()) + "\nfailed " + std::to_string(c.failed.load()) +
                "\nskipped " + std::to_string(c.skipped.load()) + "\n");
}

void list_written(const run_plan &plan) {
    if (path().empty())
        return;
    std::string text = "test_t list\n";
    // The ids are appended as they are, with no fallback to the description, so the plan must have
    // made them.
    for (const planned_test &test : plan.tests)
        text.append(test.id).append("\n");
    write_whole(text);
}

} // namespace test_t_internal::verdict_file
