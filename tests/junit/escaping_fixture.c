/* A report whose texts hold what XML must escape or cannot hold at all. */
#include "test_t.h"

TEST(markup_in_values) {
    char *markup = "<a href=\"x\">&'</a>";
    EXPECT_EQ(TYPE_STRING, markup, "]]>");
}

TEST(control_bytes_in_output) {
    fprintf(TEST_STREAM, "bell\a escape\033[0m tab\t return\r bad \377 degree \302\260\n");
    char *controls = "\001\002";
    EXPECT_EQ(TYPE_STRING, controls, "\177");
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
