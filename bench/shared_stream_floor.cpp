// The floor of a parallel run: ITEMS items (10,000 by default), each a start
// line and a done line like a test's, handed out one at a time under a mutex
// and written with one fwrite each into the same buffered standard output,
// by THREADS threads (1 by default). Between its two lines an item burns
// BURN microseconds of its thread's processor time (0 by default), as the
// bench's short tests do. Nothing else is done: no test, no counting, no logs.
// With "logs" as the fourth argument, it also does what any run of test_t
// must do beside its tests: each item is a node with a copy of its
// description, made before the threads start and freed at the end, and each
// thread and the main thread create a log file, which is deleted at the end.
//   shared_stream_floor [THREADS [ITEMS [BURN [logs]]]]
#include "burn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

char buffer[64 * 1024];
const char start_line[] =
    "\033[0;32m====== RUN\033[0m TEST(t123): test N\302\260 123| on thread[3]\n";
const char done_line[] =
    "\033[0;32m===== DONE\033[0m 0 tests passed from TEST(t123): test N\302\260 "
    "123| (0.000120 ms), on thread[3]\n\n";
pthread_mutex_t hand_out = PTHREAD_MUTEX_INITIALIZER;
long next_item = 0;
long items = 10000;
long burn_us = 0;

struct node {
    char *description;
    void (*func)();
    node *next;
};

void body() {}

// The logs: one per thread, created by the thread itself.
bool with_logs = false;
std::vector<std::string> log_names;
std::vector<FILE *> logs;

void create_log(std::size_t index) {
    log_names[index] = "floor_log_" + std::to_string(index) + "_" + std::to_string(getpid());
    int fd = open(log_names[index].c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    logs[index] = fd < 0 ? nullptr : fdopen(fd, "w+");
}

void *worker(void *argument) {
    if (with_logs)
        create_log(reinterpret_cast<std::size_t>(argument));
    for (;;) {
        pthread_mutex_lock(&hand_out);
        bool taken = next_item < items;
        next_item += taken ? 1 : 0;
        pthread_mutex_unlock(&hand_out);
        if (!taken)
            return nullptr;
        std::fwrite(start_line, 1, sizeof start_line - 1, stdout);
        if (burn_us > 0)
            bench_burn_us(burn_us);
        std::fwrite(done_line, 1, sizeof done_line - 1, stdout);
    }
}

long argument(int argc, char **argv, int i, long otherwise) {
    return argc > i ? std::strtol(argv[i], nullptr, 10) : otherwise;
}

} // namespace

int main(int argc, char **argv) {
    if (!isatty(STDOUT_FILENO))
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    long threads = argument(argc, argv, 1, 1);
    items = argument(argc, argv, 2, items);
    burn_us = argument(argc, argv, 3, burn_us);
    with_logs = argc > 4 && std::strcmp(argv[4], "logs") == 0;
    std::size_t count = threads > 0 ? static_cast<std::size_t>(threads) : 1;
    node *list = nullptr;
    if (with_logs) {
        node **tail = &list;
        for (long i = 0; i < items; ++i) {
            *tail = static_cast<node *>(std::malloc(sizeof(node)));
            **tail = node{strdup("TEST(burn_1234): test N\302\260 1234|"), body, nullptr};
            tail = &(*tail)->next;
        }
        log_names.resize(count + 1);
        logs.resize(count + 1);
        create_log(count);
    }
    std::vector<pthread_t> pool(count);
    for (std::size_t i = 0; i < count; ++i)
        pthread_create(&pool[i], nullptr, worker, reinterpret_cast<void *>(i));
    for (pthread_t &t : pool)
        pthread_join(t, nullptr);
    for (std::size_t i = 0; i < logs.size(); ++i) {
        if (logs[i] != nullptr)
            std::fclose(logs[i]);
        unlink(log_names[i].c_str());
    }
    while (list != nullptr) {
        node *next = list->next;
        std::free(list->description);
        std::free(list);
        list = next;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
