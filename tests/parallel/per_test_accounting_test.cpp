// Where the _name expectation variants count: the slot of the test that the
// calling thread runs, else the number in a test function's name, and never
// outside the per-test tables.
#include "run_state.hpp"
#include "test_t_core.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class per_test_tables : public ::testing::Test {
  protected:
    void SetUp() override {
        count_pass_test = passes.data();
        count_fail_test = failures.data();
        // The tables have eight entries but announce three slots. Index 3 is therefore already out
        // of bounds for the counting code, yet still inside the arrays, where a stray write can be
        // seen.
        test_t_internal::per_test_slots = 3;
        // The entries past the three slots show a write beyond them.
        passes.fill(0);
        failures.fill(0);
    }
    // These are globals shared with the other tests of the program. no_per_test_tables asserts
    // that the pointer is null and the slot count 0, so they must be put back after each test.
    void TearDown() override {
        count_pass_test = nullptr;
        count_fail_test = nullptr;
        test_t_internal::per_test_slots = 0;
        test_t_internal::this_test_position = test_t_internal::no_test;
    }
    std::array<size_t, 8> passes{};
    std::array<size_t, 8> failures{};
};

TEST_F(per_test_tables, count_into_the_slot_of_the_running_test_whatever_the_name) {
    // Position 2 must win both over the 0 in the first name and over the second name, which has no
    // number.
    test_t_internal::this_test_position = 2;
    EXPECT_TRUE(expected_true_f_name(true, "TEST_a____0"));
    EXPECT_FALSE(expected_EQ_name_TYPE_INT(1, 2, "helper"));
    EXPECT_EQ(passes, (std::array<size_t, 8>{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(failures, (std::array<size_t, 8>{0, 0, 1, 0, 0, 0, 0, 0}));
}

struct fallback_case {
    const char *name;
    int slot; // -1: no slot
};

void PrintTo(const fallback_case &c, std::ostream *os) {
    *os << c.name;
}

class name_fallback : public per_test_tables,
                      public ::testing::WithParamInterface<fallback_case> {};

TEST_P(name_fallback, counts_only_a_test_functions_number_within_the_tables) {
    // This call fails and the next one passes, so a single slot value describes both tables.
    EXPECT_FALSE(expected_false_f_name(true, GetParam().name));
    EXPECT_TRUE(expected_NE_name_TYPE_SIZE_T(1, 2, GetParam().name));
    std::array<size_t, 8> expected{};
    if (GetParam().slot >= 0)
        expected[static_cast<size_t>(GetParam().slot)] = 1;
    EXPECT_EQ(failures, expected);
    EXPECT_EQ(passes, expected);
}

// The number 3 is the first one outside the slots, 7 still lies inside the arrays, and the long
// row of nines does not fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    names, name_fallback,
    ::testing::Values(fallback_case{"TEST_x____1", 1}, fallback_case{"TEST_____2", 2},
                      fallback_case{"TEST_x____3", -1}, fallback_case{"TEST_x____7", -1},
                      fallback_case{"TEST_x____99999999999999999999999", -1},
                      fallback_case{"helper", -1}, fallback_case{"helper_1", -1},
                      fallback_case{"TEST_x____", -1}, fallback_case{"TEST_x____1a", -1},
                      fallback_case{"", -1}));

TEST(no_per_test_tables, leave_a_named_expectation_uncounted_and_harmless) {
    ASSERT_EQ(count_pass_test, nullptr);
    ASSERT_EQ(test_t_internal::per_test_slots, 0u);
    EXPECT_TRUE(expected_true_f_name(true, "TEST_x____0"));
    // The expectation still returns its result when there is nowhere to count it.
    EXPECT_FALSE(expected_GT_name_TYPE_DOUBLE(1.0, 2.0, "TEST_x____5"));
}

} // namespace
