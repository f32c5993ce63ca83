/*
 * Forks the program so that a parent can judge the run made by its child. The child returns from
 * run_under_supervision and goes on to the tests, holding the write end of a pipe for its verdict.
 * The parent never returns: it forwards SIGTERM, waits, reads the pipe and ends with a status
 * drawn from both the child's end and the verdict. If the pipe or the fork fails, the one process
 * returns and runs the tests unwatched.
 */
#include "supervised_run.hpp"

#include "verdict_file.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace test_t_internal {

namespace {

// Read by the signal handler; zero until there is a child.
volatile pid_t child_pid = 0;

// A time limit that signals the parent (Bazel's, a newer ctest's) reaches
// the run, whose guard names the test that was running.
void pass_on(int signal) {
    // kill with pid 0 would signal the whole process group.
    if (child_pid > 0)
        kill(child_pid, signal);
}

void say(const std::string &text) {
    std::string line = "test_t: " + text + "\n";
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

// What the child wrote, once it has ended. Descendants that it forked may
// still hold the pipe: nothing more is waited for.
std::string read_verdict(int fd) {
    std::string text;
    // Without blocking, an empty pipe that a descendant still holds open gives an error instead of
    // a wait, and the loop ends.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[512];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return text;
}

struct verdict {
    bool seen = false;
    // A status of -1 means that no status line was read, which counts as an unfinished run.
    long status = -1, tests = 0, failed = 0, skipped = 0;
};

// The last verdict counts: each run of the child writes one.
verdict parse(const std::string &text) {
    verdict v;
    // Searching from the back finds the last verdict; its heading line matches none of the
    // patterns below and is passed over.
    std::size_t at = text.rfind("test_t verdict\n");
    if (at == std::string::npos)
        return v;
    v.seen = true;
    for (std::size_t line = at; line < text.size();) {
        std::size_t end = text.find('\n', line);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(line, end - line);
        long value = 0;
        if (std::sscanf(entry.c_str(), "status %ld", &value) == 1)
            v.status = value;
        else if (std::sscanf(entry.c_str(), "tests %ld", &value) == 1)
            v.tests = value;
        else if (std::sscanf(entry.c_str(), "failed %ld", &value) == 1)
            v.failed = value;
        else if (std::sscanf(entry.c_str(), "skipped %ld", &value) == 1)
            v.skipped = value;
        line = end + 1;
    }
    return v;
}

[[noreturn]] void end_as_the_child(int how, const std::string &text, int skip_status) {
    if (WIFSIGNALED(how)) {
        int signal = WTERMSIG(how);
        // Default action and an unblocked signal let raise end this process just as the child
        // ended, so the caller sees the same signal.
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
        // Reached only if raise did not end the process; signal 15 would give 143.
        _exit(128 + signal);
    }
    int status = WIFEXITED(how) ? WEXITSTATUS(how) : 1;
    verdict v = parse(text);
    if (!v.seen || v.status < 0) {
        say("the program ended before the end of its run (exit status " + std::to_string(status) +
            ")");
        // An exit status of 0 without a complete verdict still becomes 1, as when a test body
        // calls exit(0).
        _exit(status != 0 ? status : 1);
    }
    if (v.status != 0) {
        if (v.failed == 0)
            say("the run failed outside its tests (an expectation outside any test, or report text "
                "that could not be written)");
        _exit(status != 0 ? status : 1);
    }
    // A good verdict does not hide a bad exit, such as a failure after the run.
    if (status != 0)
        _exit(status);
    // The skip status is for a run of exactly one test that was skipped; 1 skipped of 2 gives 0.
    _exit(v.tests == 1 && v.skipped == 1 ? skip_status : 0);
}

} // namespace

void run_under_supervision(int skip_status) {
    if (!verdict_file::no_run_yet())
        return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        say(std::string("cannot watch the run from a second process (") + std::strerror(errno) +
            "); the run is judged by its exit status alone");
        return;
    }
    // Nothing buffered may be written twice, by each process.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        say(std::string("cannot watch the run from a second process (") + std::strerror(errno) +
            "); the run is judged by its exit status alone");
        close(ends[0]);
        close(ends[1]);
        return;
    }
    if (child == 0) {
        close(ends[0]);
        verdict_file::send_to(ends[1]);
        return;
    }
    close(ends[1]);
    // Set before the handler is installed, so pass_on finds the child from its first signal.
    child_pid = child;
    struct sigaction forward {};
    forward.sa_handler = pass_on;
    sigemptyset(&forward.sa_mask);
    sigaction(SIGTERM, &forward, nullptr);
    // A terminal's signals reach the child as a member of the same group.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    int how = 0;
    // The handler is installed without SA_RESTART, so a forwarded SIGTERM may interrupt the wait;
    // EINTR just waits again.
    while (waitpid(child, &how, 0) < 0) {
        if (errno != EINTR) {
            say(std::string("lost the run's process (") + std::strerror(errno) + ")");
            _exit(1);
        }
    }
    end_as_the_child(how, read_verdict(ends[0]), skip_status);
}

} // namespace test_t_internal
