// Deciding and counting expectations, and reading test numbers back out of
// names and descriptions.
#include "framework_globals.hpp"
#include "tag_traits.hpp"

#include <climits>
#include <limits>
#include <thread>
#include <vector>

namespace {

using tags::operation_count;

// The two values of each tag that the decision table uses: low < high.
template <class T> struct samples {
    // One and two convert exactly to integer and floating types alike, so neither equality nor
    // order depends on rounding or on a tolerance.
    static T low() { return T(1); }
    static T high() { return T(2); }
};
template <> struct samples<test_t_text> {
    // The static buffer outlives the call, so the returned text stays valid for the whole test. It
    // differs from the one in high() only in its last character, so a comparison has to read to
    // the end to tell them apart.
    static test_t_text low() {
        static char text[] = "abc";
        return text;
    }
    static test_t_text high() {
        static char text[] = "abd";
        return text;
    }
};

// Expected outcome of EQ, NE, LT, GT, LE, GE for (a, b) ordered as given.
constexpr bool equal_pair[operation_count] = {true, false, false, false, true, true};
// With 1 and 2, NE, LT and LE hold: entries 1, 2 and 4. The entry order must match the operation
// index used for plain and named.
constexpr bool lower_pair[operation_count] = {false, true, true, false, true, false};
constexpr bool higher_pair[operation_count] = {false, true, false, true, false, true};

// Per-test tables that a _name variant outside a run must not touch; the
// guard entries around them catch writes at any index.
struct guarded_tables {
    size_t pass[8] = {};
    size_t fail[8] = {};
    bool untouched() const {
        // The tables start at zero, so a single increment left in either array is enough to give
        // false.
        for (size_t i = 0; i < 8; ++i)
            if (pass[i] != 0 || fail[i] != 0)
                return false;
        return true;
    }
};

template <class Tag> class expectation : public unit::framework_globals {};
TYPED_TEST_SUITE(expectation, AllTags, tags::tag_name);

// Runs three pairs through six operations, 18 calls for each tag, and checks both the verdict and
// the counter that it moves.
TYPED_TEST(expectation, plain_variant_decides_by_the_comparison_and_counts_locally) {
    using T = typename TypeParam::type;
    const T low = samples<T>::low();
    const T high = samples<T>::high();
    struct {
        T a, b;
        const bool *outcome;
    } pairs[] = {{low, low, equal_pair}, {low, high, lower_pair}, {high, low, higher_pair}};
    for (const auto &pair : pairs) {
        for (int op = 0; op < operation_count; ++op) {
            // Reading the counters before each call pins every step to its own operation: LT on
            // (low, high) must add one pass and no failure, and LT on (low, low) the reverse.
            size_t pass_before = count_pass_local;
            size_t fail_before = count_fail_local;
            bool passed = TypeParam::plain[op](pair.a, pair.b);
            bool expected = pair.outcome[op];
            EXPECT_EQ(passed, expected) << "operation " << op;
            EXPECT_EQ(count_pass_local, pass_before + (expected ? 1 : 0)) << "operation " << op;
            EXPECT_EQ(count_fail_local, fail_before + (expected ? 0 : 1)) << "operation " << op;
        }
    }
}

TYPED_TEST(expectation, name_variant_outside_a_run_decides_alike_and_writes_nothing) {
    using T = typename TypeParam::type;
    const T low = samples<T>::low();
    const T high = samples<T>::high();
    guarded_tables tables;
    // Shifted by one entry, so that a write at index 0 lands in entry 1 and one at index -1 in
    // entry 0, where untouched() finds both.
    count_pass_test = tables.pass + 1;
    count_fail_test = tables.fail + 1;
    for (int op = 0; op < operation_count; ++op) {
        EXPECT_EQ(TypeParam::named[op](low, high, "TEST_x____0"), lower_pair[op]);
        EXPECT_EQ(TypeParam::named[op](high, low, "TEST_____7"), higher_pair[op]);
        // This number does not fit a long. An index taken from it would lie far outside the
        // tables, so the call has to decide without using one.
        EXPECT_EQ(TypeParam::named[op](low, low, "TEST_x____99999999999999999999"), equal_pair[op]);
    }
    EXPECT_TRUE(tables.untouched());
    // The tables live on this test's stack, so the global pointers must be cleared before it
    // returns. The call that follows also shows that a named variant outside a run needs no tables
    // at all.
    count_pass_test = nullptr;
    count_fail_test = nullptr;
    EXPECT_TRUE(TypeParam::named[tags::EQ](low, low, "TEST_____0"));
    // Named calls with passing and failing outcomes came before this, so zero here means that none
    // of them fell back on the local counters.
    EXPECT_EQ(count_pass_local, 0u);
    EXPECT_EQ(count_fail_local, 0u);
}

// A NaN is unordered: no ordered comparison and no equality holds with one,
// whichever side it is on; only NE does. Both variants decide alike.
template <class Tag> class unordered_expectation : public unit::framework_globals {};
TYPED_TEST_SUITE(unordered_expectation, FloatingTags, tags::tag_name);

TYPED_TEST(unordered_expectation, only_not_equal_holds_with_a_nan) {
    using T = typename TypeParam::type;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const struct {
        const char *sides;
        T a, b;
    } pairs[] = {{"nan, 1", nan, T(1)},
                 {"1, nan", T(1), nan},
                 {"nan, nan", nan, nan},
                 {"-nan, 0", -nan, T(0)},
                 {"inf, nan", std::numeric_limits<T>::infinity(), nan}};
    // Only entry 1, NE, is true. Each pair therefore adds one pass and five failures through the
    // plain variants; LE and GE fail even for a NaN against itself.
    constexpr bool outcome[operation_count] = {false, true, false, false, false, false};
    guarded_tables tables;
    for (const auto &pair : pairs) {
        for (int op = 0; op < operation_count; ++op) {
            size_t pass_before = count_pass_local;
            size_t fail_before = count_fail_local;
            EXPECT_EQ(TypeParam::plain[op](pair.a, pair.b), outcome[op])
                << "operation " << op << " on " << pair.sides;
            EXPECT_EQ(count_pass_local, pass_before + (outcome[op] ? 1 : 0));
            EXPECT_EQ(count_fail_local, fail_before + (outcome[op] ? 0 : 1));
            // The tables are installed just for the named call and removed right after it, so no
            // pointer to this stack object survives the loop.
            count_pass_test = tables.pass + 1;
            count_fail_test = tables.fail + 1;
            EXPECT_EQ(TypeParam::named[op](pair.a, pair.b, "TEST_x____0"), outcome[op])
                << "operation " << op << " on " << pair.sides;
            count_pass_test = nullptr;
            count_fail_test = nullptr;
        }
    }
}

class condition_expectation : public unit::framework_globals {};

// The counters follow the verdict, not the condition: expected_false_f(false) is a pass. The
// absolute values 1 and 2 require both counters to be zero when the test starts.
TEST_F(condition_expectation, plain_variants_count_in_the_local_counters) {
    EXPECT_TRUE(expected_true_f(true));
    EXPECT_EQ(count_pass_local, 1u);
    EXPECT_FALSE(expected_true_f(false));
    EXPECT_EQ(count_fail_local, 1u);
    EXPECT_TRUE(expected_false_f(false));
    EXPECT_EQ(count_pass_local, 2u);
    EXPECT_FALSE(expected_false_f(true));
    EXPECT_EQ(count_fail_local, 2u);
}

TEST_F(condition_expectation, name_variants_leave_the_local_counters_alone) {
    guarded_tables tables;
    count_pass_test = tables.pass + 1;
    count_fail_test = tables.fail + 1;
    EXPECT_TRUE(expected_true_f_name(true, "TEST_____1"));
    EXPECT_FALSE(expected_true_f_name(false, "TEST_____7"));
    EXPECT_TRUE(expected_false_f_name(false, "TEST_a____2"));
    // A name without digits must be accepted as well: the verdict still comes from the condition
    // alone, and nothing is written.
    EXPECT_FALSE(expected_false_f_name(true, "no number"));
    EXPECT_EQ(count_pass_local, 0u);
    EXPECT_EQ(count_fail_local, 0u);
    EXPECT_TRUE(tables.untouched());
}

TEST_F(condition_expectation, parallel_counting_loses_no_increment) {
    // Set before the first worker starts, so that all of them count in parallel mode.
    is_parallel_nb = true;
    constexpr int threads = 8;
    constexpr int calls = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([] {
            // Each round makes one pass and one failure, so both counters are contended at once
            // and each should end at 8 * 20000 = 160000.
            for (int i = 0; i < calls; ++i) {
                expected_true_f(true);
                expected_false_f(true);
            }
        });
    // The counters may be read only after every worker has been joined; earlier, the totals would
    // still be moving.
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(count_pass_local, size_t(threads) * calls);
    EXPECT_EQ(count_fail_local, size_t(threads) * calls);
}

class typed_expectation_examples : public unit::framework_globals {};

TEST_F(typed_expectation_examples, decide_as_the_comparison_of_their_tag) {
    EXPECT_TRUE(expected_EQ_TYPE_L_INT(5, 5));
    EXPECT_FALSE(expected_EQ_TYPE_L_INT(4, 5));
    EXPECT_TRUE(expected_LE_TYPE_INT(3, 3));
    EXPECT_TRUE(expected_GE_TYPE_INT(3, 3));
    EXPECT_FALSE(expected_LT_TYPE_INT(3, 3));
    EXPECT_FALSE(expected_GT_TYPE_U_CHAR(1, 2));
    // The extremes guard against comparing by subtraction, which would overflow here.
    EXPECT_FALSE(expected_EQ_TYPE_L_INT(LONG_MIN, LONG_MAX));
    // Read as signed, ULONG_MAX would be -1 and this comparison would turn false.
    EXPECT_TRUE(expected_LT_TYPE_U_L_INT(0, ULONG_MAX));
    EXPECT_TRUE(expected_EQ_TYPE_FLOAT(1.00001f, 1.00001f));
    // These literals round to neighbouring floats, about 1.2e-7 apart, and must still count as
    // different. The two doubles below are neighbours too, about 2.2e-16 apart, yet count as
    // equal.
    EXPECT_FALSE(expected_EQ_TYPE_FLOAT(1.00001f, 1.0000101f));
    EXPECT_TRUE(expected_NE_TYPE_FLOAT(1.00001f, 1.0000101f));
    EXPECT_TRUE(expected_EQ_TYPE_DOUBLE(1.0000000100000002, 1.00000001));
    // Within the tolerance on the wrong side: LE and GE accept, LT and GT do not.
    EXPECT_TRUE(expected_LE_TYPE_DOUBLE(1.0 + 1e-12, 1.0));
    EXPECT_TRUE(expected_GE_TYPE_DOUBLE(1.0, 1.0 + 1e-12));
    // The left side is smaller by 1e-12, but that lies within the tolerance, so the two count as
    // equal and LT fails.
    EXPECT_FALSE(expected_LT_TYPE_DOUBLE(1.0, 1.0 + 1e-12));
    EXPECT_FALSE(expected_GT_TYPE_L_DOUBLE(1.0L + 1e-15L, 1.0L));
    // Two separate arrays have different addresses, so equality can only come from their
    // characters.
    char first[] = "same";
    char second[] = "same";
    EXPECT_TRUE(expected_EQ_TYPE_STRING(first, second));
    // Null is a valid operand: it equals itself, sorts before a real text and differs from one.
    EXPECT_TRUE(expected_EQ_TYPE_STRING(nullptr, nullptr));
    EXPECT_TRUE(expected_LT_TYPE_STRING(nullptr, first));
    EXPECT_FALSE(expected_EQ_TYPE_STRING(first, nullptr));
}

struct number_case {
    const char *text;
    long expected;
};

// The quotes keep the empty text visible in failure messages.
void PrintTo(const number_case &c, std::ostream *os) {
    *os << '"' << c.text << '"';
}

class extract_num : public ::testing::TestWithParam<number_case> {};

TEST_P(extract_num, finds_the_test_number) {
    EXPECT_EQ(extract_num__f(GetParam().text), GetParam().expected);
}

// Digits in a test's own name must not leak into its number: permutation2____2 gives 2, not 22,
// whereas x1y2 joins its digits to 12. Texts without digits give 0, the same answer as for test 0.
// Leading zeros do not count towards the limit, so the long row ending in 42 is still 42. The
// LONG_MAX cases assume a 64-bit long.
INSTANTIATE_TEST_SUITE_P(
    texts, extract_num,
    ::testing::Values(number_case{"TEST_size_permutation2____2", 2},
                      number_case{"TEST_size_permutation2____0", 0}, number_case{"TEST_____12", 12},
                      number_case{"TEST_lessThan____13", 13},
                      number_case{"TEST(lessThan): test N\302\260 13|", 13},
                      number_case{"TEST(size_permutation2): test N\302\260 3|", 3},
                      number_case{"TEST(sleep): test N\302\260 20|", 20},
                      number_case{"TEST(): test N\302\260 0|", 0}, number_case{"no digits", 0},
                      number_case{"", 0}, number_case{"x1y2", 12}, number_case{"a=42", 42},
                      // The bar drops what stands behind it.
                      number_case{"12|34", 12}, number_case{"7|", 7},
                      number_case{"0000000000000000000000042", 42},
                      number_case{"9223372036854775807", LONG_MAX},
                      // Too long for a long: saturates instead of overflowing.
                      number_case{"9223372036854775808", LONG_MAX},
                      number_case{"TEST_____99999999999999999999", LONG_MAX},
                      number_case{"99999999999999999999|5", LONG_MAX}));

} // namespace
