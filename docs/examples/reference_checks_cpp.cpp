// The reference's examples in C++: a fixture class, messages after <<, and
// string objects as TYPE_STRING operands.
#include "test_t.h"

#include <string>
#include <vector>

class stack {
  protected:
    void SetUp() { items = {1, 2, 3}; }
    void TearDown() { items.clear(); }

  public:
    std::vector<int> items;
};

TEST_F(stack, top_is_the_last_pushed) {
    ASSERT_EQ(TYPE_SIZE_T, fixture->items.size(), 3);
    EXPECT_EQ(TYPE_INT, fixture->items.back(), 3) << "after pushing " << 3;
}

TEST(strings, as_objects) {
    std::string name = "test_t";
    EXPECT_EQ(TYPE_STRING, name, "test_t");
    EXPECT_NE(TYPE_STRING, name + "!", name) << "a temporary is copied";
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
