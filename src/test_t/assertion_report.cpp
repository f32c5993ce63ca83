// The lines that the expectation macros write into a test body's stream.
#include "test_t.h"

#include "report_line.hpp"
#include "run_events.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

using test_t_internal::green;
using test_t_internal::line;
using test_t_internal::red;

FILE *test_t_stream(void) {
    if (test_t_internal::report_copy != nullptr)
        return test_t_internal::copying_stream();
    return test_t_internal::report_stream();
}

namespace {

// The last pass line that this thread wrote, whole. The expectations of a
// test body name the same function one after another, so most pass lines are
// the one before them again and cost only their write. The key is the name's
// address: the names are test functions' __func__, which neither move nor
// change.
struct pass_line {
    const char *func = nullptr;
    bool plain = false;
    std::size_t size = 0;
    char bytes[256] = {};
};
thread_local pass_line last_pass;

// The fixed start in the report's colour form, the function's name and the
// end; false, with nothing kept, when the name does not fit.
bool compose_pass(const char *func) {
    constexpr std::string_view plain = "---------- 1 test passed from ";
    constexpr std::string_view coloured = "\033[0;32m----------\033[0m 1 test passed from ";
    constexpr std::string_view end = " \n\n";
    last_pass.func = nullptr;
    std::size_t length = std::strlen(func);
    if (length > sizeof last_pass.bytes - coloured.size() - end.size())
        return false;
    char *next = last_pass.bytes;
    if (unicolour)
        next = std::copy(plain.begin(), plain.end(), next);
    else
        next = std::copy(coloured.begin(), coloured.end(), next);
    next = std::copy(func, func + length, next);
    next = std::copy(end.begin(), end.end(), next);
    last_pass.size = static_cast<std::size_t>(next - last_pass.bytes);
    last_pass.plain = unicolour;
    last_pass.func = func;
    return true;
}

void write_pass(const char *func) {
    if ((func != last_pass.func || unicolour != last_pass.plain) && !compose_pass(func)) {
        line()
            .marker(green, "----------")
            .text(" 1 test passed from ")
            .text(func)
            .text(" \n\n")
            .write();
        return;
    }
    test_t_internal::write_report_bytes(last_pass.bytes, last_pass.size,
                                        test_t_internal::report_stream());
}

void write_fail(const char *func) {
    line().marker(red, "----------").text(" 1 test failed from ").text(func).text(" \n").write();
}

bool settle(bool passed, const char *func) {
    if (passed)
        write_pass(func);
    return passed;
}

} // namespace

bool test_t_check_true(bool cond, const char *func) {
    return settle(is_parallel_nb ? expected_true_f_name(cond, func) : expected_true_f(cond), func);
}

bool test_t_check_false(bool cond, const char *func) {
    return settle(is_parallel_nb ? expected_false_f_name(cond, func) : expected_false_f(cond),
                  func);
}

#define TEST_T_DEFINE_CHECK_(OP, TAG, T)                                                           \
    bool test_t_check_##OP##_##TAG(T a, T b, const char *func) {                                   \
        return settle(is_parallel_nb ? expected_##OP##_name_##TAG(a, b, func)                      \
                                     : expected_##OP##_##TAG(a, b),                                \
                      func);                                                                       \
    }
#define TEST_T_DEFINE_CHECKS_(TAG, T) TEST_T_OPERATIONS(TEST_T_DEFINE_CHECK_, TAG, T)
TEST_T_TAGS(TEST_T_DEFINE_CHECKS_)

namespace {

// The block's end is an empty line, which the listeners do not need.
void tell_failure(const line &block) {
    std::string_view text = block.view();
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    test_t_internal::events::expectation_failed(text);
}

line &place(line &l, const char *file, int line_number, const char *func) {
    return l.text(file).text(":").number(static_cast<long>(line_number)).text(":").text(func);
}

} // namespace

void test_t_report_condition(const char *file, int line_number, const char *func, const char *text,
                             bool actual) {
    line block;
    place(block, file, line_number, func)
        .text("(): Failure\nValue of: ")
        .text(text)
        .text("\nActual: ")
        .text(actual ? "true" : "false")
        .text("\nExpected: ")
        .text(actual ? "false" : "true")
        .text("\n\n")
        .write();
    tell_failure(block);
    write_fail(func);
}

void test_t_report_comparison(const char *file, int line_number, const char *func,
                              const char *text_a, const char *op, const char *text_b, char *value_a,
                              char *value_b, bool owned) {
    line block;
    place(block, file, line_number, func)
        .text("(): Failure\nExpected: (")
        .text(text_a)
        .text(") ")
        .text(op)
        .text(" (")
        .text(text_b)
        .text(") :\n Value of ")
        .text(text_a)
        .text(": ")
        .maybe_null(value_a)
        .text(" \n Value of ")
        .text(text_b)
        .text(": ")
        .maybe_null(value_b)
        .text("\n\n")
        .write();
    tell_failure(block);
    if (owned) {
        std::free(value_a);
        std::free(value_b);
    }
    write_fail(func);
}

void test_t_report_skip(const char *banner, const char *file, int line_number, const char *func) {
    line notice;
    notice.text(banner);
    place(notice, file, line_number, func).text("(): ").text(" Skiped").text("\n\n").write();
    test_t_internal::events::test_skipped();
}
