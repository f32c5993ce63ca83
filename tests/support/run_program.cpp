// Runs a program in a directory of its own and collects everything it wrote.
#include "test_t_support.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>

// Starts a program with given arguments, environment, directory and input, and returns what it
// wrote and how it ended. run_program prepares every string and pointer array, then forks; the
// child turns into the program in become_program while the parent drains both pipes in collect and
// only then waits for it. Waiting first could block for good, since a program that fills a pipe
// stops until someone reads it.
extern char **environ;

namespace test_t_support {

namespace {

struct pipe_ends {
    int read = -1;
    int write = -1;
};

pipe_ends make_pipe() {
    int fds[2];
    // With O_CLOEXEC the original pipe ends close at exec; the copies that dup2 makes on
    // descriptors 1 and 2 do not carry the flag and stay open.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    return {fds[0], fds[1]};
}

std::string base_name(const std::string &path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An entry without "=" is its own name, as find then returns npos and substr takes the whole text.
std::string name_of(const std::string &entry) {
    return entry.substr(0, entry.find('='));
}

// Variables that a developer's shell or a CI may set and that change what a
// program reports: a program gets them only from the test that runs it.
bool changes_the_report(const std::string &name) {
    for (const char *variable : {"NO_COLOR", "GTEST_COLOR", "GTEST_FILTER", "GTEST_OUTPUT"}) {
        if (name == variable)
            return true;
    }
    return false;
}

// An inherited entry gives way to an added one of the same name, so the two never both appear. The
// report variables are filtered from the inherited entries only, so a test can still set NO_COLOR
// through extra.
std::vector<std::string> environment_with(const std::vector<std::string> &extra) {
    std::vector<std::string> entries;
    for (char **e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = changes_the_report(name_of(entry));
        for (const std::string &added : extra)
            replaced = replaced || name_of(added) == name_of(entry);
        if (!replaced)
            entries.push_back(entry);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

// The pointers lead into the strings of texts, which must outlive them and stay unchanged until
// exec. The null at the end is how execve finds the end of the array.
std::vector<char *> pointers_to(std::vector<std::string> &texts) {
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void become_program(const std::string &program, const std::string &directory,
                                 const char *input, char *const *argv, char *const *envp,
                                 const pipe_ends &out, const pipe_ends &err) {
    int input_fd = open(input, O_RDONLY);
    if (input_fd >= 0)
        dup2(input_fd, STDIN_FILENO);
    dup2(out.write, STDOUT_FILENO);
    dup2(err.write, STDERR_FILENO);
    if (chdir(directory.c_str()) == 0)
        execve(program.c_str(), argv, envp);
    // Reached only if chdir failed or execve returned, which it does only on failure. Descriptor 2
    // is already the pipe, so the message ends up in the result's err.
    const char message[] = "test_t_support: cannot start the program\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    // _exit skips the exit handlers and the stdio buffers copied from the parent, whose pending
    // output would otherwise be written twice.
    _exit(127);
}

// Reads both pipes until the program has closed them or the time is up.
bool collect(int out_fd, int err_fd, std::string &out, std::string &err,
             std::chrono::seconds timeout) {
    // Fixed once for the whole run, so a program that keeps writing small pieces cannot extend its
    // time.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string *sinks[2] = {&out, &err};
    int open_count = 2;
    while (open_count > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a millisecond left counts as 0 and ends the run. A negative value must not
        // reach poll, which would take it as no limit.
        if (left.count() <= 0)
            return false;
        int ready = poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return false;
        if (ready < 0)
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not just POLLIN: a closed pipe may report POLLHUP alone,
            // and the read then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll ignores negative descriptors, so a finished pipe is not reported again
                // while the other one is still open.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    return true;
}

} // namespace

std::ostream &operator<<(std::ostream &os, const run_result &result) {
    // Tested first because a program killed at the time limit also has a signal, and would
    // otherwise read as "killed by signal 9".
    if (result.timed_out)
        os << "timed out";
    else if (result.exited)
        os << "exit status " << result.exit_status;
    else
        os << "killed by signal " << result.signal;
    return os << ", standard error:\n" << make_escapes_visible(result.err);
}

run_result run_program(const std::string &program, const std::vector<std::string> &arguments,
                       const run_options &options) {
    run_result result;
    std::unique_ptr<temporary_directory> scratch;
    if (options.directory.empty()) {
        scratch = std::make_unique<temporary_directory>();
        result.directory = scratch->path();
    } else {
        result.directory = options.directory;
    }

    std::vector<std::string> argv_texts{options.argv0.empty() ? base_name(program) : options.argv0};
    argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_texts = environment_with(options.environment);
    std::vector<char *> argv = pointers_to(argv_texts);
    std::vector<char *> envp = pointers_to(env_texts);

    // The input comes from a file, which the program reads at its own pace
    // while its output is collected.
    std::string input_path = "/dev/null";
    std::unique_ptr<temporary_directory> input_directory;
    if (options.input) {
        input_directory = std::make_unique<temporary_directory>();
        input_path = input_directory->path() + "/input";
        // The temporary stream is closed at the end of this statement, so the input is written out
        // before the fork.
        std::ofstream(input_path, std::ios::binary) << *options.input;
    }

    pipe_ends out = make_pipe();
    pipe_ends err = make_pipe();
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0)
        become_program(program, result.directory, input_path.c_str(), argv.data(), envp.data(), out,
                       err);
    // While the parent holds a write end, read never reports end of file, and collect would run
    // until its timeout.
    close(out.write);
    close(err.write);

    bool finished = collect(out.read, err.read, result.out, result.err, options.timeout);
    if (!finished) {
        // SIGKILL cannot be caught or ignored, so the waitpid below is not left waiting for a
        // program that hangs.
        kill(pid, SIGKILL);
        result.timed_out = true;
    }
    close(out.read);
    close(err.read);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exited = WIFEXITED(status);
    // -1 stands for no exit status and 0 for no signal: a run killed at the limit gives exited
    // false, exit_status -1 and signal 9.
    result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

std::string fixture_path(const std::string &name) {
    return std::string(TEST_T_FIXTURE_DIR) + "/" + name;
}

run_result run_fixture(const std::string &name, const std::vector<std::string> &arguments,
                       const run_options &options) {
    return run_program(fixture_path(name), arguments, options);
}

} // namespace test_t_support
