// A C++ test program of a project that uses test_t.
#include "test_t.h"

#include <string>

TEST(cpp_consumer) {
    std::string name = "test_t";
    EXPECT_EQ(TYPE_SIZE_T, name.size(), 6);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
