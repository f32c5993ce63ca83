/* Isolation and tests that run alone: the examples of the README and of
 * docs/reference.md. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include "test_t.h"

static int calls;

static int next_id(void) {
    return ++calls;
}

TEST(first_id) {
    EXPECT_EQ(TYPE_INT, next_id(), 1);
}

TEST(crashes) {
    fprintf(TEST_STREAM, "about to crash\n");
    raise(SIGSEGV);
}

TEST(exits) {
    exit(3);
}

TEST_ALONE(whole_machine) {
    EXPECT_EQ(TYPE_INT, next_id(), 1);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
