/* A C test file without a main: test_t::main (test_t_main) gives one. Its
 * second test fails when CONSUMER_FAIL is set, so that the exit status can
 * be seen to follow the run. */
#include "test_t.h"

#include <stdlib.h>

TEST(main_from_the_library) {
    EXPECT_EQ(TYPE_INT, 6 * 7, 42);
}

TEST(fails_on_demand) {
    EXPECT_TRUE(getenv("CONSUMER_FAIL") == NULL);
}
