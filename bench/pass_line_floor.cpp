// The floor of a passing expectation's cost: COUNT times the pass line that
// the loop workload's expectation writes (coloured, naming its test
// function), with the same call (one fwrite of the whole line) into the same
// stream (standard output with test_t's 64 KiB buffer when it is not a
// terminal). Nothing is decided, counted or looked up.
#include <cstdio>
#include <unistd.h>

namespace {

char buffer[64 * 1024];
const char pass_line[] = "\033[0;32m----------\033[0m 1 test passed from TEST_loop____0 \n\n";

} // namespace

int main() {
    if (!isatty(STDOUT_FILENO))
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    for (long i = 0; i < COUNT; ++i)
        std::fwrite(pass_line, 1, sizeof pass_line - 1, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
