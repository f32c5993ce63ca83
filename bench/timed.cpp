// Runs one command and prints its wall time in seconds and its peak resident
// memory in KiB: "timed [-o FILE] COMMAND ARGS...". The command's standard
// output goes to FILE, /dev/null by default, so that a report's writing costs
// what it costs on a quiet terminal-less run.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv) {
    const char *output = "/dev/null";
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
        output = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: timed [-o FILE] COMMAND ARGS...\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    int error = posix_spawnp(&child, argv[first], &actions, nullptr, argv + first, environ);
    if (error != 0) {
        std::fprintf(stderr, "timed: cannot run %s: %s\n", argv[first], std::strerror(error));
        return 2;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);

    double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                     1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
    std::printf("%.6f %ld\n", seconds, usage.ru_maxrss);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "timed: %s did not end with status 0\n", argv[first]);
        return 1;
    }
    return 0;
}
