// The floor of a parallel run of empty tests: 10,000 items, each a start line
// and a done line like an empty test's, handed out one at a time under a
// mutex and written with one fwrite each into the same buffered standard
// output, by THREADS threads (the first argument, 1 by default). Nothing
// else is done: no test, no counting, no logs.
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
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

void *worker(void *) {
    for (;;) {
        pthread_mutex_lock(&hand_out);
        bool taken = next_item < 10000;
        next_item += taken ? 1 : 0;
        pthread_mutex_unlock(&hand_out);
        if (!taken)
            return nullptr;
        std::fwrite(start_line, 1, sizeof start_line - 1, stdout);
        std::fwrite(done_line, 1, sizeof done_line - 1, stdout);
    }
}

} // namespace

int main(int argc, char **argv) {
    if (!isatty(STDOUT_FILENO))
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    long threads = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
    std::vector<pthread_t> pool(threads > 0 ? static_cast<std::size_t>(threads) : 1);
    for (pthread_t &t : pool)
        pthread_create(&t, nullptr, worker, nullptr);
    for (pthread_t &t : pool)
        pthread_join(t, nullptr);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
