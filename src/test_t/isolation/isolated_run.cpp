// The runner's side of an isolated test: fork, read the child's records as
// they come, keep its time limit, and turn its end into the test's verdict.
#include "isolated_run.hpp"

#include "../check/counting.hpp"
#include "../guard/child_processes.hpp"
#include "../guard/message.hpp"
#include "../guard/running_tests.hpp"
#include "../report/report_line.hpp"
#include "../report/run_events.hpp"
#include "../run/run_state.hpp"
#include "child_records.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_t_internal::isolation {

namespace {

std::atomic<bool> isolated{false};
std::int64_t time_limit_ns = 0;

// Between SIGTERM at the time limit and SIGKILL: time for the child to write
// out what its test reported.
constexpr std::int64_t grace_ns = 500000000;

// What the child told and how it ended.
struct child_end {
    bool finished = false;
    count_moves moves;
    bool called_exit = false;
    int exit_argument = 0;
    bool thread_exited = false;
    int status = 0;
    bool stopped_at_limit = false;
    std::int64_t ran_ns = 0;
};

void take_record(record_kind kind, std::string_view fields, child_end &end) {
    record_reader in(fields);
    switch (kind) {
    case record_kind::check_failed: {
        read_failure failure;
        if (read_check_failure(in, failure))
            events::check_failed(failure.failure);
        break;
    }
    case record_kind::skipped: {
        read_skip skip;
        if (read_skip_record(in, skip))
            events::test_skipped(skip.where);
        break;
    }
    case record_kind::output: {
        std::string_view bytes = in.text();
        if (test_output_sink != nullptr && !bytes.empty())
            test_output_sink(bytes.data(), bytes.size());
        break;
    }
    case record_kind::finished:
        end.moves = read_moves(in);
        end.finished = in.complete();
        break;
    case record_kind::called_exit:
        end.called_exit = true;
        end.exit_argument = static_cast<int>(in.number());
        break;
    case record_kind::thread_exited:
        end.thread_exited = true;
        break;
    }
}

// Reads what the pipe holds now; false once it is at its end.
bool drain(int fd, std::string &pending, child_end &end) {
    char piece[16 * 1024];
    bool open = true;
    for (;;) {
        ssize_t n = read(fd, piece, sizeof piece);
        if (n > 0) {
            pending.append(piece, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        open = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        break;
    }
    std::size_t at = 0;
    record_kind kind{};
    std::string_view fields;
    std::size_t used = 0;
    while (next_record(std::string_view(pending).substr(at), kind, fields, used)) {
        take_record(kind, fields, end);
        at += used;
    }
    pending.erase(0, at);
    return open;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Waits for the child, reading its records meanwhile, and stops it at the
// time limit: SIGTERM to its group, SIGKILL after the grace.
void supervise(pid_t child, int fd, child_end &end) {
    int exited = open_pidfd(child);
    std::int64_t started = guard::monotonic_ns();
    std::int64_t deadline = time_limit_ns > 0 ? started + time_limit_ns : 0;
    std::int64_t kill_at = 0;
    std::string pending;
    bool pipe_open = true;
    bool reaped = false;
    while (!reaped) {
        std::int64_t now = guard::monotonic_ns();
        if (deadline != 0 && now >= deadline && !end.stopped_at_limit) {
            end.stopped_at_limit = true;
            end.ran_ns = now - started;
            kill(-child, SIGTERM);
            kill(child, SIGTERM);
            kill_at = now + grace_ns;
        }
        if (kill_at != 0 && now >= kill_at) {
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            kill_at = 0;
        }
        // Without a pidfd (an old kernel), the child's end is looked for
        // every millisecond.
        std::int64_t wake = kill_at != 0 ? kill_at : end.stopped_at_limit ? 0 : deadline;
        int timeout = -1;
        if (wake != 0)
            timeout = static_cast<int>((wake - now) / 1000000 + 1);
        if (exited < 0 && (timeout < 0 || timeout > 1))
            timeout = 1;
        pollfd watched[2] = {{pipe_open ? fd : -1, POLLIN, 0}, {exited, POLLIN, 0}};
        int ready = poll(watched, 2, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (pipe_open && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            pipe_open = drain(fd, pending, end);
        if (exited >= 0 && (watched[1].revents & POLLIN) == 0)
            continue;
        pid_t done = waitpid(child, &end.status, exited >= 0 ? 0 : WNOHANG);
        if (done < 0 && errno == EINTR)
            continue;
        reaped = done == child || done < 0;
    }
    if (!reaped)
        waitpid(child, &end.status, 0);
    // What the child wrote before it ended.
    if (pipe_open)
        drain(fd, pending, end);
    if (exited >= 0)
        close(exited);
}

void add_to(size_t &counter, std::uint64_t moved) {
    if (moved != 0)
        __atomic_fetch_add(&counter, static_cast<size_t>(moved), __ATOMIC_RELAXED);
}

// The child's counts become the runner's, as if the body had run here.
void take_counts(const count_moves &moves) {
    add_to(count_pass_local, moves.passed_in_run);
    add_to(count_fail_local, moves.failed_in_run);
    size_t slot = this_test_position;
    if (slot < per_test_slots && count_pass_test != nullptr && count_fail_test != nullptr) {
        add_to(count_pass_test[slot], moves.passed_in_slot);
        add_to(count_fail_test[slot], moves.failed_in_slot);
    }
}

// The one line that says how the child ended; the verdict it gives.
events::verdict describe_end(const child_end &end, guard::message &line) {
    guard::running_test mine{};
    line.text("test_t: ");
    if (guard::running_on_this_thread(mine))
        line.test(mine);
    if (end.stopped_at_limit) {
        line.text(" ran past the time limit of ")
            .seconds(time_limit_ns)
            .text(": stopped after ")
            .seconds(end.ran_ns);
        return events::verdict::timed_out;
    }
    if (WIFSIGNALED(end.status)) {
        line.text(" crashed in its own process: ").signal(WTERMSIG(end.status));
        return events::verdict::crashed;
    }
    if (end.thread_exited) {
        line.text(" called pthread_exit in its own process");
        return events::verdict::exited;
    }
    int status = WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
    if (end.called_exit) {
        line.text(" called exit(").number(static_cast<unsigned long>(end.exit_argument));
        line.text(") in its own process");
    } else {
        line.text(" ended its own process with status ")
            .number(static_cast<unsigned long>(status))
            .text(" before the test's end");
    }
    return events::verdict::exited;
}

// The test fails with the line, as a failure block of its own: in the text
// report where its lines are, and for the listeners as a stated failure.
void fail_with_end(const child_end &end) {
    guard::message line;
    events::verdict result = describe_end(end, line);
    line.end();
    std::string_view text(line.data(), line.size());
    test_t_internal::line block;
    block.text(text).text("\n").write();
    count_for_test(false, nullptr);
    events::check_failure failure{};
    failure.kind = events::check_kind::stated;
    failure.block = text.substr(0, text.size() - 1);
    failure.message = failure.block;
    events::check_failed(failure);
    events::test_ends_as(result);
}

// The child starts with a copy of the runner's stream buffers, which the
// guard's fork hook drops: what they hold must be out before the child's
// lines follow it.
void flush_before_fork() {
    FILE *report = report_stream();
    std::fflush(report);
    if (report != stdout)
        std::fflush(stdout);
}

void supervised_run(const func_t &test) {
    flush_before_fork();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "test_t: cannot make a pipe for %s (%s); it runs in the runner\n",
                     test.description, std::strerror(errno));
        guard::run_recorded(test);
        return;
    }
    pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "test_t: cannot fork for %s (%s); it runs in the runner\n",
                     test.description, std::strerror(errno));
        close(fds[0]);
        close(fds[1]);
        guard::run_recorded(test);
        return;
    }
    if (child == 0) {
        close(fds[0]);
        run_in_child(test, fds[1]);
    }
    close(fds[1]);
    // Both sides, so that the group exists whichever runs first.
    setpgid(child, child);
    guard::child_started(child);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    child_end end;
    supervise(child, fds[0], end);
    guard::child_gone(child);
    close(fds[0]);
    bool clean = end.finished && !end.stopped_at_limit && WIFEXITED(end.status) &&
                 WEXITSTATUS(end.status) == 0;
    if (clean)
        take_counts(end.moves);
    else
        fail_with_end(end);
}

} // namespace

run_scope::run_scope(bool on, std::int64_t limit_ns) {
    isolated.store(on);
    time_limit_ns = limit_ns;
}

run_scope::~run_scope() {
    isolated.store(false);
    time_limit_ns = 0;
}

bool isolating() {
    return isolated.load(std::memory_order_relaxed);
}

void run_isolated(const func_t &test) {
    guard::run_supervised(test, supervised_run);
}

} // namespace test_t_internal::isolation
