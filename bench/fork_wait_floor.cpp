// The machine's floor for a test in a process of its own: COUNT times fork,
// a child that ends at once with _exit, and waitpid, on WORKERS threads that
// share the count (as the workers of a parallel run do). With PIPE=1 each
// child also gets a pipe that it writes one byte to before it ends, and the
// parent reads it: the least that a child with something to say costs.
// Prints the wall time per child in microseconds.
//
//   fork_wait_floor COUNT WORKERS PIPE
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<long> left{0};
bool with_pipe = false;

void one_child() {
    int fds[2] = {-1, -1};
    if (with_pipe && pipe(fds) != 0)
        std::abort();
    pid_t child = fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        if (with_pipe) {
            char byte = 'E';
            (void)!write(fds[1], &byte, 1);
        }
        _exit(0);
    }
    if (with_pipe) {
        close(fds[1]);
        char byte = 0;
        (void)!read(fds[0], &byte, 1);
        close(fds[0]);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void worker() {
    while (left.fetch_sub(1) > 0)
        one_child();
}

double now_us() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

} // namespace

int main(int argc, char **argv) {
    long count = argc > 1 ? std::atol(argv[1]) : 10000;
    long workers = argc > 2 ? std::atol(argv[2]) : 1;
    with_pipe = argc > 3 && argv[3][0] == '1';
    left = count;
    double start = now_us();
    std::vector<std::thread> threads;
    for (long i = 0; i < workers; ++i)
        threads.emplace_back(worker);
    for (std::thread &t : threads)
        t.join();
    std::printf("%.1f\n", (now_us() - start) / static_cast<double>(count));
    return 0;
}
