// Death tests: the statement runs in a child forked from the test, whose end
// (its exit status or signal) and standard error decide.
#include "test_t.h"

#include "assertion_report.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <regex.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child dies of these signals as a program without the framework would:
// the report's handlers belong to the run's own process.
constexpr int default_signals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGTRAP,
                                   SIGSYS,  SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};

void close_quietly(int &fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// exit() in the child ends it with its status at once, once the handlers
// that the statement registered have run: the program's own (its static
// objects, the framework's, a leak checker's) belong to the run's process.
void end_child_now(int status, void *) {
    std::fflush(nullptr);
    _exit(status);
}

// In the child: standard error into the pipe, standard output and the
// thread logs of an ordered run to /dev/null (the report is the parent's),
// signals back to their default actions.
void become_child(int err_write, int note_write, test_t_death *death) {
    close_quietly(death->err_fd);
    close_quietly(death->note_fd);
    death->note_fd = note_write;
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    dup2(err_write, STDERR_FILENO);
    close(err_write);
    if (ordered && is_parallel_nb && f_ou_th != nullptr) {
        for (size_t i = 0; i <= parallel_nb; ++i) {
            if (f_ou_th[i] != nullptr && f_ou_th[i] != stdout)
                f_ou_th[i] = std::freopen("/dev/null", "w", f_ou_th[i]);
        }
    }
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    for (int signal_number : default_signals) {
        sigaction(signal_number, &default_action, nullptr);
        sigaddset(&unblocked, signal_number);
    }
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    on_exit(end_child_now, nullptr);
}

// Everything the child writes to its standard error, until it closes it.
std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            return text;
    }
}

void collect(test_t_death *death) {
    std::string err = read_all(death->err_fd);
    char note = 0;
    while (read(death->note_fd, &note, 1) < 0 && errno == EINTR) {
    }
    death->ending = note;
    int status = 0;
    while (waitpid(death->pid, &status, 0) < 0 && errno == EINTR) {
    }
    death->wait_status = status;
    close_quietly(death->err_fd);
    close_quietly(death->note_fd);
    death->err = test_t_copy_text(err.data(), err.size());
}

bool status_expected(const test_t_death &death) {
    int status = death.wait_status;
    switch (death.expected) {
    case TEST_T_DEATH_ANY:
        return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    case TEST_T_DEATH_EXIT:
        return WIFEXITED(status) && WEXITSTATUS(status) == death.value;
    case TEST_T_DEATH_SIGNAL:
        return WIFSIGNALED(status) && WTERMSIG(status) == death.value;
    case TEST_T_DEATH_PREDICATE:
        return death.predicate != nullptr && death.predicate(status);
    }
    return false;
}

bool has_regex(const test_t_death &death) {
    return death.regex != nullptr && death.regex[0] != '\0';
}

// 1 when the text contains a match, 0 when not, -1 when the expression is
// not a valid one.
int regex_found(const test_t_death &death) {
    if (!has_regex(death))
        return 1;
    regex_t compiled;
    if (regcomp(&compiled, death.regex, REG_EXTENDED | REG_NOSUB) != 0)
        return -1;
    int found = regexec(&compiled, death.err == nullptr ? "" : death.err, 0, nullptr, 0) == 0;
    regfree(&compiled);
    return found;
}

bool held(const test_t_death &death) {
    return death.pid > 0 && death.ending == 0 && status_expected(death) && regex_found(death) == 1;
}

std::string signal_text(int signal_number) {
    std::string text = "killed by signal " + std::to_string(signal_number);
    if (const char *name = sigabbrev_np(signal_number))
        text += std::string(" (SIG") + name + ")";
    return text;
}

std::string end_text(int status) {
    if (WIFEXITED(status))
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return signal_text(WTERMSIG(status));
    return "ended with wait status " + std::to_string(status);
}

std::string expected_text(const test_t_death &death) {
    switch (death.expected) {
    case TEST_T_DEATH_ANY:
        return "killed by a signal or exited with a status other than 0";
    case TEST_T_DEATH_EXIT:
        return "exited with status " + std::to_string(death.value);
    case TEST_T_DEATH_SIGNAL:
        return signal_text(death.value);
    case TEST_T_DEATH_PREDICATE:
        return "an end that the predicate accepts";
    }
    return "";
}

const char *result_text(const test_t_death &death) {
    if (death.ending == 'r')
        return "failed to die";
    if (death.ending == 't')
        return "threw an exception";
    if (!status_expected(death))
        return death.expected == TEST_T_DEATH_SIGNAL || death.expected == TEST_T_DEATH_ANY
                   ? "died but not as expected"
                   : "died but not with expected exit code";
    if (regex_found(death) < 0)
        return "died, but the regular expression is not a valid one";
    return "died but not with expected error";
}

void release(test_t_death *death) {
    test_t_free_text(death->err);
    death->err = nullptr;
    test_t_free_text(death->regex_copy);
    death->regex_copy = nullptr;
    death->regex = nullptr;
}

} // namespace

bool test_t_death_fork(test_t_death *death) {
    death->pid = -1;
    death->err_fd = -1;
    death->note_fd = -1;
    death->start_error = 0;
    death->wait_status = 0;
    death->ending = 0;
    death->err = nullptr;
    int err_pipe[2];
    int note_pipe[2];
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        death->start_error = errno;
        return false;
    }
    if (pipe2(note_pipe, O_CLOEXEC) != 0) {
        death->start_error = errno;
        close(err_pipe[0]);
        close(err_pipe[1]);
        return false;
    }
    // What the report holds so far goes out once, from here, rather than
    // once from each process.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(err_pipe[0]);
        close(note_pipe[0]);
        become_child(err_pipe[1], note_pipe[1], death);
        return true;
    }
    close(err_pipe[1]);
    close(note_pipe[1]);
    if (pid < 0) {
        death->start_error = errno;
        close(err_pipe[0]);
        close(note_pipe[0]);
        return false;
    }
    death->pid = pid;
    death->err_fd = err_pipe[0];
    death->note_fd = note_pipe[0];
    return false;
}

void test_t_death_returned(test_t_death *death, char how) {
    while (write(death->note_fd, &how, 1) < 0 && errno == EINTR) {
    }
    _exit(1);
}

void test_t_death_left(test_t_death **death) {
    test_t_death_returned(*death, 'r');
}

bool test_t_check_death(test_t_death *death, const char *func) {
    if (death->pid > 0)
        collect(death);
    bool passed = held(*death);
    if (passed)
        release(death);
    return test_t_check_true(passed, func);
}

void test_t_report_death(const char *file, int line, const char *func, const char *statement,
                         test_t_death *death) {
    test_t_internal::death_block block{statement, {}, {}, {}, nullptr, nullptr};
    if (death->pid <= 0) {
        block.result =
            std::string("could not start the child (") + std::strerror(death->start_error) + ")";
    } else {
        block.result = result_text(*death);
        block.expected = expected_text(*death);
        block.actual = death->ending == 'r'   ? "the statement returned"
                       : death->ending == 't' ? "the statement threw"
                                              : end_text(death->wait_status);
        if (has_regex(*death))
            block.regex = death->regex;
        block.err = death->err == nullptr ? "" : death->err;
    }
    test_t_internal::report_death(file, line, func, block);
    release(death);
}
