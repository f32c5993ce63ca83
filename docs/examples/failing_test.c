/* The tutorial's failing test, read line by line. */
#include "test_t.h"
#include <stdio.h>
#include <string.h>

TEST(word_length) {
    const char *word = "test_t";
    size_t length = strlen(word);
    /* strlen gives 6, so this fails, yet the test goes on to the next line. */
    EXPECT_EQ(TYPE_SIZE_T, length, 5);
    /* 6 < 6 is false too, and a failed ASSERT_ ends the test. */
    ASSERT_TRUE(length < 6);
    fprintf(TEST_STREAM, "not reached: the assertion above failed\n");
}

TEST(greeting) {
    char *greeting = "hello";
    EXPECT_EQ(TYPE_STRING, greeting, "hello");
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
