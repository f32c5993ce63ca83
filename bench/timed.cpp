// Runs one command and prints its wall time in seconds, its peak resident
// memory in KiB and the processor time (user and system) it took in seconds:
// "timed [-o FILE] [-n N] COMMAND ARGS...". The command's
// standard output goes to FILE, /dev/null by default, so that a report's
// writing costs what it costs on a quiet terminal-less run. With -n, N
// copies start together, copy i with TEST_TOTAL_SHARDS=N and
// TEST_SHARD_INDEX=i, and the time is until the last one ends (the peak is
// the largest of theirs).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

int main(int argc, char **argv) {
    const char *output = "/dev/null";
    int first = 1;
    long copies = 0;
    for (;;) {
        if (argc > first + 1 && std::strcmp(argv[first], "-o") == 0) {
            output = argv[first + 1];
            first += 2;
        } else if (argc > first + 1 && std::strcmp(argv[first], "-n") == 0) {
            copies = std::strtol(argv[first + 1], nullptr, 10);
            first += 2;
        } else {
            break;
        }
    }
    if (first >= argc || copies < 0) {
        std::fprintf(stderr, "usage: timed [-o FILE] [-n N] COMMAND ARGS...\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    // The environment of each copy: ours, and its shard when there are copies.
    std::vector<std::vector<std::string>> shard_variables;
    std::vector<std::vector<char *>> environments;
    long count = copies == 0 ? 1 : copies;
    for (long i = 0; i < count; ++i) {
        std::vector<std::string> own;
        if (copies != 0) {
            own.push_back("TEST_TOTAL_SHARDS=" + std::to_string(copies));
            own.push_back("TEST_SHARD_INDEX=" + std::to_string(i));
        }
        shard_variables.push_back(own);
    }
    for (long i = 0; i < count; ++i) {
        std::vector<char *> env;
        for (std::string &v : shard_variables[i])
            env.push_back(v.data());
        for (char **e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "TEST_TOTAL_SHARDS=", 18) != 0 &&
                std::strncmp(*e, "TEST_SHARD_INDEX=", 17) != 0)
                env.push_back(*e);
        }
        env.push_back(nullptr);
        environments.push_back(env);
    }

    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::vector<pid_t> children;
    for (long i = 0; i < count; ++i) {
        pid_t child = 0;
        int error = posix_spawnp(&child, argv[first], &actions, nullptr, argv + first,
                                 environments[i].data());
        if (error != 0) {
            std::fprintf(stderr, "timed: cannot run %s: %s\n", argv[first], std::strerror(error));
            return 2;
        }
        children.push_back(child);
    }
    bool all_succeeded = true;
    long peak = 0;
    double processor = 0;
    for (pid_t child : children) {
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        peak = usage.ru_maxrss > peak ? usage.ru_maxrss : peak;
        processor += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        all_succeeded = all_succeeded && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);

    double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                     1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
    std::printf("%.6f %ld %.6f\n", seconds, peak, processor);
    if (!all_succeeded) {
        std::fprintf(stderr, "timed: %s did not end with status 0\n", argv[first]);
        return 1;
    }
    return 0;
}
