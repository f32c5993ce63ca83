/* The program of the README's "Running tests from other tools": tests to
 * list, filter, shard and report in JUnit. */
#include "test_t.h"
#include <stdio.h>
#include <stdlib.h>

TEST(parse_number) {
    EXPECT_EQ(TYPE_INT, atoi("42"), 42);
}

TEST(parse_empty) {
    EXPECT_EQ(TYPE_INT, atoi(""), 0);
}

TEST(format_number) {
    char text[8];
    snprintf(text, sizeof text, "%d", 7);
    EXPECT_EQ(TYPE_STRING, text, "7");
}

TEST(format_locale) {
    SKIP(" needs a locale with grouping\n");
}

TEST(round_trip) {
    EXPECT_EQ(TYPE_INT, atoi("-3"), -3);
}

TEST(round_trip) {
    EXPECT_EQ(TYPE_INT, atoi("+8"), 8);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
