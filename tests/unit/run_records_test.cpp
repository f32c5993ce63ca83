// The records that the checks and the test events hand the listeners, and
// the bounded store that keeps a test's output for them.
#include "run_events.hpp"
#include "spill_store.hpp"
#include "test_t_core.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace test_t_internal;

// Strings of its own rather than references into the event, so a test can compare them after the
// callback has returned, however long the event's text lives.
struct kept_failure {
    events::check_kind kind;
    std::string function;
    std::string operation;
    std::vector<std::string> expressions;
    std::vector<std::string> values;
    std::string message;
    std::string block;
};

// Copies what each event carries into plain containers. Failures, ids and verdicts pile up in the
// order of the calls, while skip_reason and output hold only the latest.
class recorder : public events::listener {
  public:
    bool wants_test_output() const override { return true; }
    void test_started(const events::test_info &test) override { ids.emplace_back(test.id); }
    void check_failed(const events::test_info &, const events::check_failure &f) override {
        // Filled by position, so the order of the fields in kept_failure matters. The four empty
        // braces are expressions, values, message and block, which the lines below fill in.
        kept_failure k{f.kind, std::string(f.function), std::string(f.operation), {}, {}, {}, {}};
        for (std::size_t i = 0; i < f.expression_count; ++i)
            k.expressions.emplace_back(f.expressions[i]);
        for (std::size_t i = 0; i < f.value_count; ++i)
            k.values.emplace_back(f.values[i]);
        k.message = std::string(f.message);
        k.block = std::string(f.block);
        failures.push_back(k);
    }
    void test_skipped(const events::test_info &, const events::skip &where) override {
        skip_reason = std::string(where.reason);
    }
    void test_ended(const events::test_end &end) override {
        verdicts.push_back(end.result);
        // Cleared even when the event brings no output, so text of an earlier test never passes
        // for that of the one just ended.
        output.clear();
        if (end.output != nullptr)
            end.output->read(
                [](void *self, const char *data, std::size_t size) {
                    // Appends, because the output may arrive in several pieces. The lambda
                    // captures nothing, and the string reaches it through the self pointer.
                    static_cast<std::string *>(self)->append(data, size);
                },
                &output);
    }

    std::vector<std::string> ids;
    std::vector<kept_failure> failures;
    std::vector<events::verdict> verdicts;
    std::string skip_reason;
    std::string output;
};

// GoogleTest builds a new fixture for each test, so the recorder starts empty. It must be
// unregistered in TearDown, before the member is destroyed, or the framework would keep a dangling
// listener.
class run_records : public ::testing::Test {
  protected:
    void SetUp() override { events::listen(listener); }
    void TearDown() override { events::stop_listening(listener); }
    recorder listener;
};

TEST_F(run_records, a_comparison_gives_its_expressions_values_and_block) {
    events::test_started("TEST(sums): test N\302\260 0|", 0);
    test_t_report_comparison_TYPE_INT("f.c", 12, "TEST_sums____0", "2 + 2", "==", "5", 4, 5);
    events::test_ended(0, 1, 10);
    // An ASSERT, since the lines after it index element 0.
    ASSERT_EQ(listener.failures.size(), 1u);
    const kept_failure &f = listener.failures[0];
    EXPECT_EQ(f.kind, events::check_kind::comparison);
    EXPECT_EQ(f.operation, "==");
    EXPECT_EQ(f.expressions, (std::vector<std::string>{"2 + 2", "5"}));
    EXPECT_EQ(f.values, (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(f.block, "f.c:12:TEST_sums____0(): Failure\nExpected: (2 + 2) == (5) :\n"
                       " Value of 2 + 2: 4 \n Value of 5: 5");
    EXPECT_EQ(listener.ids, (std::vector<std::string>{"sums"}));
    EXPECT_EQ(listener.verdicts, (std::vector<events::verdict>{events::verdict::failed}));
}

TEST_F(run_records, a_near_check_gives_the_three_values_and_the_difference) {
    events::test_started("TEST(near): test N\302\260 0|", 0);
    test_t_report_near_TYPE_DOUBLE("f.c", 3, "f", "a", "b", "e", 1.0, 2.0, 0.5);
    events::test_ended(0, 1, 10);
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].kind, events::check_kind::near);
    EXPECT_EQ(listener.failures[0].expressions, (std::vector<std::string>{"a", "b", "e"}));
    // The three arguments and the difference: 1.0 and 2.0 lie 1.0 apart, more than the 0.5
    // allowed, so the check fails.
    EXPECT_EQ(listener.failures[0].values.size(), 4u);
}

TEST_F(run_records, a_condition_carries_the_message_escaped) {
    events::test_started("TEST(c): test N\302\260 0|", 0);
    // Set before the report, which picks the message up. The line break in it comes out as a
    // backslash and an n.
    test_t_message_format("%s", "line\none");
    test_t_report_condition("f.c", 1, "f", "x > 1", false);
    events::test_ended(0, 1, 10);
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].kind, events::check_kind::condition);
    EXPECT_EQ(listener.failures[0].values, (std::vector<std::string>{"false", "true"}));
    EXPECT_EQ(listener.failures[0].message, "line\\none");
}

TEST_F(run_records, a_skip_gives_its_reason_and_a_skipped_verdict) {
    events::test_started("TEST(s): test N\302\260 0|", 0);
    test_t_report_skip("===== SKIP not here\n", "f.c", 1, "f");
    events::test_ended(0, 0, 10);
    // The leading "===== SKIP " is cut off, but the closing newline stays in the reason.
    EXPECT_EQ(listener.skip_reason, "not here\n");
    EXPECT_EQ(listener.verdicts, (std::vector<events::verdict>{events::verdict::skipped}));
}

TEST_F(run_records, the_output_is_what_the_test_wrote_through_its_stream_alone) {
    events::test_started("TEST(o): test N\302\260 0|", 0);
    std::fputs("mine\n", test_t_stream());
    // This failure is reported between the two writes, yet its text must not show up in the test's
    // output.
    test_t_report_condition("f.c", 1, "f", "x", false);
    std::fputs("mine too\n", test_t_stream());
    events::test_ended(0, 1, 10);
    EXPECT_EQ(listener.output, "mine\nmine too\n");
}

TEST(spill_store, keeps_every_byte_in_order_past_its_memory) {
    spill_store store(16);
    std::string all;
    for (int i = 0; i < 1000; ++i) {
        std::string piece = std::to_string(i) + ",";
        // append answers the offset at which the piece begins: 0 for "0,", 2 for "1,", 20 for
        // "10,". Hence the comparison comes before all grows. The 1000 pieces make 3890 bytes, far
        // more than 16.
        EXPECT_EQ(store.append(piece.data(), piece.size()), all.size());
        all += piece;
    }
    std::string back;
    auto keep = [](void *out, const char *data, std::size_t size) {
        static_cast<std::string *>(out)->append(data, size);
    };
    store.read(0, store.size(), keep, &back);
    EXPECT_EQ(back, all);
    back.clear();
    store.read(10, 20, keep, &back);
    // Offset and length, not begin and end: bytes 10 to 29 are "5,6,7,8,9,10,11,12,1", a range
    // that runs across byte 16.
    EXPECT_EQ(back, all.substr(10, 20));
    // After a clear, size and offsets start again from 0, so reading the whole store gives just
    // the new byte.
    store.clear();
    store.append("x", 1);
    back.clear();
    store.read(0, store.size(), keep, &back);
    EXPECT_EQ(back, "x");
}

} // namespace
