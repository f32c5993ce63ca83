// The facts of a run as data: what the runners and the checks tell the
// reporters. Every output (the JUnit file, TAP, the trace, the time limit)
// formats these records; none reads the text report back.
//
// The records borrow their texts: a reporter that keeps something past the
// call copies it.
#ifndef TEST_T_RUN_RECORDS_HPP
#define TEST_T_RUN_RECORDS_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace test_t_internal::events {

// How a test ended. A new kind goes at the end, with its name in
// verdict_name; a reporter that does not know it treats it as an error.
enum class verdict {
    passed,
    failed,
    skipped,
    // The time limit ended the run while the test ran.
    timed_out,
    // The test died (a fatal signal) and took the run with it.
    crashed,
    // A termination signal ended the run while the test ran.
    interrupted,
    // The test's own process ended before the test did: exit(), _exit(),
    // pthread_exit, a sanitizer's end (isolated tests only; an isolated
    // test that dies of a signal is crashed, one stopped at the time limit
    // timed out).
    exited,
};

// "passed", "failed", "skipped", "timed out", "crashed", "interrupted",
// "exited".
const char *verdict_name(verdict v);

// A verdict that ends the test abnormally (it did not reach its end).
inline bool is_error(verdict v) {
    return v != verdict::passed && v != verdict::failed && v != verdict::skipped;
}

// The planned test, as a start and an end carry it.
struct test_info {
    // The test's id; its name piece when the plan made no ids.
    std::string_view id;
    // The registered description, "TEST(name): test N° n|"; may be null.
    const char *description;
    // Place in the registry, from 0.
    std::size_t position;
    // The worker that runs it, 0 in a sequential run.
    std::size_t worker;
    // When the test started, in nanoseconds of CLOCK_MONOTONIC.
    std::int64_t started_ns;
};

enum class check_kind {
    // EXPECT_TRUE / EXPECT_FALSE: one expression, its value and the one
    // expected.
    condition,
    // EXPECT_EQ and the other comparisons (pointers too): two expressions,
    // their values.
    comparison,
    // EXPECT_NEAR: the expressions a, b, abs_error; their values and the
    // difference.
    near,
    // EXPECT_FLOAT_EQ / EXPECT_DOUBLE_EQ: a comparison within 4 ULPs.
    ulps,
    // An exception that left the body: its type as the expression, what()
    // (when it has one) as the value.
    exception,
    // A failure that the test states itself (FAIL, ADD_FAILURE, a throw
    // check): its lines' labels as the expressions, their texts as the
    // values.
    stated,
    // A death test: the statement (and the regular expression, when there
    // is one) as the expressions; the result, the expected end, the actual
    // end and the child's standard error as the values.
    death,
};

// One failed check. Texts are as the report shows them (control bytes
// escaped).
struct check_failure {
    // Null for a failure without a place (an exception).
    const char *file;
    int line;
    // The function as the report names it.
    std::string_view function;
    check_kind kind;
    // "==", "<", ... for a comparison; empty otherwise.
    std::string_view operation;
    std::string_view expressions[3];
    std::size_t expression_count;
    std::string_view values[4];
    std::size_t value_count;
    // Empty when the check had none.
    std::string_view message;
    const std::string_view *context;
    std::size_t context_count;
    // The failure block as the text report writes it, without the empty
    // line behind it.
    std::string_view block;
};

// SKIP in a test body.
struct skip {
    const char *file;
    int line;
    std::string_view function;
    // The reason given to SKIP; may be empty.
    std::string_view reason;
};

// What a test wrote through TEST_STREAM while it ran, when a reporter asked
// for it (listener::wants_test_output). Read it during the call.
class test_output {
  public:
    virtual ~test_output() = default;
    virtual std::size_t size() const = 0;
    // Calls `chunk(data, size)` over the whole text, in order, in bounded
    // pieces.
    virtual void read(void (*chunk)(void *context, const char *data, std::size_t size),
                      void *context) const = 0;
};

struct test_end {
    test_info test;
    verdict result;
    std::size_t passed_checks;
    std::size_t failed_checks;
    std::int64_t elapsed_ns;
    // Null unless a listener asked for the test's output.
    const test_output *output;
};

struct run_start {
    // The tests the run means to run.
    std::size_t planned;
    // 0 for a sequential run.
    std::size_t workers;
    std::int64_t started_ns;
};

struct run_end {
    std::size_t tests;
    std::size_t passed;
    std::size_t failed;
    // Failed checks that no test owned: they fail the run.
    std::size_t failed_outside;
    std::int64_t elapsed_ns;
};

// The run ends before its summary: the tests still running end with
// `result` (timed out, interrupted).
struct run_abort {
    verdict result;
    // A word such as "timeout" or "terminated".
    std::string_view reason;
    // A sentence: "ran past the time limit of 2 s".
    std::string_view message;
};

} // namespace test_t_internal::events

#endif
