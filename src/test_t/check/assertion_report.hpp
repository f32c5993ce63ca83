// The failure blocks of the framework's own (an exception left a test, a
// test did what a test cannot), beside the blocks of the expectation macros.
#ifndef TEST_T_ASSERTION_REPORT_HPP
#define TEST_T_ASSERTION_REPORT_HPP

#include <cstddef>
#include <string>
#include <string_view>

namespace test_t_internal {

// The block of a death test that its check counted as failed: the
// statement as the expression (and the regular expression, when there is
// one), the result, the expected and the actual end and the child's standard
// error as the values; then the fail line.
struct death_block {
    const char *statement;
    std::string result;
    std::string expected;
    std::string actual;
    // Null when the check has none.
    const char *regex;
    const char *err;
};
void report_death(const char *file, int line, const char *func, const death_block &death);

// `bytes` with each control byte written as an escape (\n, \r, \t, \xNN).
void append_escaped(std::string &out, std::string_view bytes);

// A comparison's block, "Expected: (<text_a>) <op> (<text_b>)<after> :", with
// the two values already written as text (escaped where they need it).
void report_shown_comparison(const char *file, int line, const char *func, const char *text_a,
                             const char *op, const char *text_b, const std::string &a,
                             const std::string &b, const char *after);

// Counts one failed expectation for the running test, then writes the block
// (the exception's type, and what() when there is one) and the fail line.
// Where the exception came from is not known: the block starts with `func`.
void report_exception(const char *func, const char *type, const char *what);

// Counts one failed expectation for the test that the calling thread works
// for, then writes a block that says `what` (one line, written as it is) and
// the fail line.
void report_failure(const char *func, const char *what);

} // namespace test_t_internal

#endif
