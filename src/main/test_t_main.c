/* The main of a test program whose files have none (test_t::main in CMake,
 * test_t_main for pkg-config, @test_t//:test_t_main in Bazel): the command
 * line goes to the run, and the run's verdict is the exit status. */
#include "test_t.h"

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
