// The lines that the expectation macros write into a test body's stream.
#include "test_t.h"

#include "assertion_report.hpp"
#include "expectation.hpp"
#include "failure_context.hpp"
#include "guard/guard.hpp"
#include "report_line.hpp"
#include "report_lines.hpp"
#include "run_events.hpp"
#include "test_registration.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace report_lines = test_t_internal::report_lines;
using test_t_internal::green;
using test_t_internal::line;
using test_t_internal::red;

FILE *test_t_stream(void) {
    // A thread that a test started writes with its test (report_line.hpp).
    if (test_t_internal::test_output_sink != nullptr || test_t_internal::writes_to_owners_log() ||
        test_t_internal::held_report != nullptr)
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
// initial-exec, as running_record in counting.hpp.
__thread pass_line last_pass __attribute__((tls_model("initial-exec")));

// The fixed start in the report's colour form, the function's name and the
// end; false, with nothing kept, when the name does not fit.
bool compose_pass(const char *func) {
    constexpr std::string_view plain = report_lines::pass_start;
    constexpr std::string_view coloured = "\033[0;32m----------\033[0m 1 test passed from ";
    static_assert(coloured.substr(green.size(), report_lines::check_marker.size()) ==
                      report_lines::check_marker &&
                  coloured.substr(coloured.size() - report_lines::check_passed.size()) ==
                      report_lines::check_passed);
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

// A pass line that is not the thread's last one again. Kept out of
// write_pass, whose every call would otherwise set up this one's frame.
__attribute__((noinline)) void write_new_pass(const char *func) {
    if (!compose_pass(func)) {
        line()
            .marker(green, report_lines::check_marker)
            .text(report_lines::check_passed)
            .text(func)
            .text(" \n\n")
            .write();
        return;
    }
    test_t_internal::write_report(last_pass.bytes, last_pass.size);
}

// A pass line anywhere: to the report stream. Out of the checks' line. True, for the check to
// return.
__attribute__((noinline)) bool write_pass(const char *func) {
    if (__builtin_expect(func != last_pass.func || unicolour != last_pass.plain, false))
        write_new_pass(func);
    else
        test_t_internal::write_report(last_pass.bytes, last_pass.size);
    return true;
}

// The pass line of an expectation in a sequential run's test body, whose
// report stream is standard output. Inline in every check: most of them
// write the thread's last line again and cost the check a single call, the
// write itself.
__attribute__((always_inline)) inline bool write_sequential_pass(const char *func) {
    if (__builtin_expect(func != last_pass.func || unicolour != last_pass.plain, false))
        return write_pass(func);
    std::fwrite(last_pass.bytes, 1, last_pass.size, stdout);
    return true;
}

void write_fail(const char *func) {
    line()
        .marker(red, report_lines::check_marker)
        .text(report_lines::check_failed)
        .text(func)
        .text(" \n")
        .write();
    // A thread that writes into its test's log leaves that log to the
    // thread that runs the test.
    if (!test_t_internal::writes_to_owners_log())
        test_t_internal::guard::flush_after_failure(test_t_internal::report_stream());
}

// A check anywhere but on a sequential test body's own thread, a call of its
// own so that the pass path keeps no registers across calls: a parallel
// run's expectation is counted in its test's slot (as the _name variants
// count), one made on any other thread where counting.hpp says.
__attribute__((noinline)) bool check_elsewhere(bool passed, const char *func) {
    bool counted = test_t_internal::parallel_run_now()
                       ? test_t_internal::count_for_test(passed, func)
                       : test_t_internal::count_elsewhere(passed);
    return counted ? write_pass(func) : false;
}

// A check: `passed` counted and, when it holds, its pass line written.
__attribute__((always_inline)) inline bool check(bool passed, const char *func) {
    if (__builtin_expect(test_t_internal::parallel_run_now() || !test_t_internal::counts_in_place(),
                         false))
        return check_elsewhere(passed, func);
    test_t_internal::add_one_uncontended(passed ? count_pass_local : count_fail_local);
    return passed ? write_sequential_pass(func) : false;
}

} // namespace

bool test_t_check_true(bool cond, const char *func) {
    return check(cond, func);
}

bool test_t_check_false(bool cond, const char *func) {
    return check(!cond, func);
}

#define TEST_T_DEFINE_CHECK_(OP, TAG, T)                                                           \
    bool test_t_check_##OP##_##TAG(T a, T b, const char *func) {                                   \
        return check(test_t_internal::holds(test_t_internal::operation::OP, a, b), func);          \
    }
#define TEST_T_DEFINE_CHECKS_(TAG, T) TEST_T_OPERATIONS(TEST_T_DEFINE_CHECK_, TAG, T)
TEST_T_TAGS(TEST_T_DEFINE_CHECKS_)

namespace {

// A bound that no difference can be within, negative or NaN, fails the check
// whatever the values: equal values must not hide a wrong bound.
template <class T> bool usable_tolerance(T abs_error) {
    return abs_error >= 0;
}

// Why `abs_error` is no bound; null for a usable one.
template <class T> const char *tolerance_fault(T abs_error) {
    if (usable_tolerance(abs_error))
        return nullptr;
    return std::isnan(abs_error) ? "is not a number" : "is negative";
}

} // namespace

#define TEST_T_DEFINE_NEAR_CHECK_(TAG, T)                                                          \
    bool test_t_check_near_##TAG(T a, T b, T abs_error, const char *func) {                        \
        return check(usable_tolerance(abs_error) && (a == b || std::fabs(a - b) <= abs_error),     \
                     func);                                                                        \
    }
TEST_T_FLOATING_TAGS(TEST_T_DEFINE_NEAR_CHECK_)

namespace {

using test_t_internal::events::check_kind;

// A failure block being written, with where its pieces lie: the record that
// the listeners get points into the block's own text.
class failure_block {
  public:
    failure_block(check_kind kind, const char *file, int line_number, const char *func)
        : kind_(kind), file_(file), line_(line_number), function_(func) {}

    line text;

    // Marks what `write` adds to the block as the next expression, value,
    // the operation or the message.
    template <class Write> failure_block &expression(Write write) {
        expressions_[expression_count_++] = mark(write);
        return *this;
    }
    template <class Write> failure_block &value(Write write) {
        values_[value_count_++] = mark(write);
        return *this;
    }
    template <class Write> failure_block &operation(Write write) {
        operation_ = mark(write);
        return *this;
    }
    template <class Write> failure_block &message(Write write) {
        message_ = mark(write);
        return *this;
    }
    template <class Write> failure_block &context(Write write) {
        context_.push_back(mark(write));
        return *this;
    }
    const char *function() const { return function_; }
    bool expression_room() const { return expression_count_ < 3; }
    bool value_room() const { return value_count_ < 4; }

    // The record, once the block is whole; `shown` is the part of the block
    // the listeners see.
    void tell(std::string_view shown) const {
        std::string_view all = text.view();
        auto piece = [&](span s) { return all.substr(s.at, s.size); };
        test_t_internal::events::check_failure record{};
        record.file = file_;
        record.line = line_;
        record.function = function_;
        record.kind = kind_;
        record.operation = piece(operation_);
        for (std::size_t i = 0; i < expression_count_; ++i)
            record.expressions[i] = piece(expressions_[i]);
        record.expression_count = expression_count_;
        for (std::size_t i = 0; i < value_count_; ++i)
            record.values[i] = piece(values_[i]);
        record.value_count = value_count_;
        record.message = piece(message_);
        std::vector<std::string_view> context;
        for (span s : context_)
            context.push_back(piece(s));
        record.context = context.data();
        record.context_count = context.size();
        record.block = shown;
        test_t_internal::events::check_failed(record);
    }

  private:
    struct span {
        std::size_t at = 0;
        std::size_t size = 0;
    };
    template <class Write> span mark(Write write) {
        std::size_t at = text.view().size();
        write(text);
        return {at, text.view().size() - at};
    }

    check_kind kind_;
    const char *file_;
    int line_;
    const char *function_;
    span expressions_[3];
    std::size_t expression_count_ = 0;
    span values_[4];
    std::size_t value_count_ = 0;
    span operation_;
    span message_;
    std::vector<span> context_;
};

line &place(line &l, const char *file, int line_number, const char *func) {
    return l.text(file).text(":").number(static_cast<long>(line_number)).text(":").text(func);
}

// Control bytes would reach a terminal raw or forge report lines: each is
// written as an escape, the rest as it is.
line &escaped(line &l, const char *text) {
    if (text == nullptr)
        return l.text("(null)");
    std::string shown;
    test_t_internal::append_escaped(shown, text);
    return l.text(shown);
}

// The end of every failure block: the check's message and the context lines
// (when there are any), the empty line, then the fail line. The listeners
// get the block without its empty line.
void finish(failure_block &block, const char *func) {
    std::string message = test_t_internal::take_message();
    if (!message.empty()) {
        block.text.text("Message: ");
        block.message([&](line &l) { escaped(l, message.c_str()); });
        block.text.text("\n");
    }
    for (const std::string &context : test_t_internal::context_lines()) {
        block.text.text("Context: ");
        block.context([&](line &l) { escaped(l, context.c_str()); });
        block.text.text("\n");
    }
    std::size_t shown = block.text.view().size();
    block.text.text("\n").write();
    std::string_view text = block.text.view().substr(0, shown);
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    block.tell(text);
    test_t_internal::count_failure_block();
    write_fail(func);
}

// The text of one compared value, as <TAG>_TO_STR made it. Characters and
// strings are shown escaped; a character's text is empty only for the NUL
// byte, which is shown as an escape too.
template <class T> class value_text {
  public:
    explicit value_text(char *text) : text_(text) {}
    value_text(const value_text &) = delete;
    value_text &operator=(const value_text &) = delete;
    ~value_text() {
        if constexpr (!std::is_same_v<T, test_t_text>)
            std::free(text_);
    }
    line &write_to(line &l) const {
        constexpr bool character = std::is_same_v<T, char> || std::is_same_v<T, unsigned char>;
        if constexpr (character) {
            if (text_ != nullptr && text_[0] == '\0')
                return l.text("\\x00");
        }
        if constexpr (character || std::is_same_v<T, test_t_text>)
            return escaped(l, text_);
        else
            return l.maybe_null(text_);
    }

  private:
    char *text_;
};

// A value that is already text: an address, a number at full precision.
class plain_text {
  public:
    explicit plain_text(const char *text) : text_(text) {}
    line &write_to(line &l) const { return l.text(text_); }

  private:
    const char *text_;
};

// An address as %p writes it, null as (null).
class address_text {
  public:
    explicit address_text(const volatile void *address) {
        if (address == nullptr)
            std::snprintf(text_, sizeof text_, "(null)");
        else
            std::snprintf(text_, sizeof text_, "%p", const_cast<const void *>(address));
    }
    line &write_to(line &l) const { return l.text(text_); }

  private:
    char text_[32];
};

// `after` follows the expected comparison: " within 4 ULPs".
template <class Value>
void report_comparison(check_kind kind, const char *file, int line_number, const char *func,
                       const char *text_a, const char *op, const char *text_b, const Value &value_a,
                       const Value &value_b, const char *after = "") {
    failure_block block(kind, file, line_number, func);
    place(block.text, file, line_number, func).text("(): Failure\nExpected: (");
    block.expression([&](line &l) { l.text(text_a); });
    block.text.text(") ");
    block.operation([&](line &l) { l.text(op); });
    block.text.text(" (");
    block.expression([&](line &l) { l.text(text_b); });
    block.text.text(")").text(after).text(" :\n Value of ").text(text_a).text(": ");
    block.value([&](line &l) { value_a.write_to(l); });
    block.text.text(" \n Value of ").text(text_b).text(": ");
    block.value([&](line &l) { value_b.write_to(l); });
    block.text.text("\n");
    finish(block, func);
}

template <class T>
void report_near(const char *file, int line_number, const char *func, const char *text_a,
                 const char *text_b, const char *text_abs_error, const value_text<T> &value_a,
                 const value_text<T> &value_b, const value_text<T> &abs_error,
                 const value_text<T> &difference, const char *fault) {
    failure_block block(check_kind::near, file, line_number, func);
    place(block.text, file, line_number, func).text("(): Failure\nExpected: |(");
    block.expression([&](line &l) { l.text(text_a); });
    block.text.text(") - (");
    block.expression([&](line &l) { l.text(text_b); });
    block.text.text(")| <= (");
    block.expression([&](line &l) { l.text(text_abs_error); });
    block.text.text(") :\n Value of ").text(text_a).text(": ");
    block.value([&](line &l) { value_a.write_to(l); });
    block.text.text("\n Value of ").text(text_b).text(": ");
    block.value([&](line &l) { value_b.write_to(l); });
    block.text.text("\n Value of ").text(text_abs_error).text(": ");
    block.value([&](line &l) { abs_error.write_to(l); });
    block.text.text("\n Difference: ");
    block.value([&](line &l) { difference.write_to(l); });
    block.text.text("\n");
    if (fault != nullptr)
        block.text.text(" The tolerance (")
            .text(text_abs_error)
            .text(") ")
            .text(fault)
            .text(": no difference is within it\n");
    finish(block, func);
}

} // namespace

void test_t_report_condition(const char *file, int line_number, const char *func, const char *text,
                             bool actual) {
    failure_block block(check_kind::condition, file, line_number, func);
    place(block.text, file, line_number, func).text("(): Failure\nValue of: ");
    block.expression([&](line &l) { l.text(text); });
    block.text.text("\nActual: ");
    block.value([&](line &l) { l.text(actual ? "true" : "false"); });
    block.text.text("\nExpected: ");
    block.value([&](line &l) { l.text(actual ? "false" : "true"); });
    block.text.text("\n");
    finish(block, func);
}

#define TEST_T_DEFINE_REPORT_(TAG, T)                                                              \
    void test_t_report_comparison_##TAG(const char *file, int line_number, const char *func,       \
                                        const char *text_a, const char *op, const char *text_b,    \
                                        T a, T b) {                                                \
        report_comparison(check_kind::comparison, file, line_number, func, text_a, op, text_b,     \
                          value_text<T>(TAG##_TO_STR(a)), value_text<T>(TAG##_TO_STR(b)));         \
    }
TEST_T_TAGS(TEST_T_DEFINE_REPORT_)

#define TEST_T_DEFINE_NEAR_REPORT_(TAG, T)                                                         \
    void test_t_report_near_##TAG(const char *file, int line_number, const char *func,             \
                                  const char *text_a, const char *text_b,                          \
                                  const char *text_abs_error, T a, T b, T abs_error) {             \
        report_near<T>(file, line_number, func, text_a, text_b, text_abs_error,                    \
                       value_text<T>(TAG##_TO_STR(a)), value_text<T>(TAG##_TO_STR(b)),             \
                       value_text<T>(TAG##_TO_STR(abs_error)),                                     \
                       value_text<T>(TAG##_TO_STR(std::fabs(a - b))), tolerance_fault(abs_error)); \
    }
TEST_T_FLOATING_TAGS(TEST_T_DEFINE_NEAR_REPORT_)

void test_t_report_pointers(const char *file, int line_number, const char *func, const char *text_a,
                            const char *op, const char *text_b, const volatile void *a,
                            const volatile void *b) {
    report_comparison(check_kind::comparison, file, line_number, func, text_a, op, text_b,
                      address_text(a), address_text(b));
}

void test_t_internal::append_escaped(std::string &out, std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f)
            out += c;
        else if (byte == '\n')
            out += "\\n";
        else if (byte == '\r')
            out += "\\r";
        else if (byte == '\t')
            out += "\\t";
        else
            out.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
    }
}

void test_t_internal::report_shown_comparison(const char *file, int line_number, const char *func,
                                              const char *text_a, const char *op,
                                              const char *text_b, const std::string &a,
                                              const std::string &b, const char *after) {
    report_comparison(check_kind::comparison, file, line_number, func, text_a, op, text_b,
                      plain_text(a.c_str()), plain_text(b.c_str()), after);
}

namespace {

// Floating values in the order of their bit patterns, so that neighbours
// differ by one: the sign-and-magnitude pattern is turned into a biased one.
template <class T, class Bits> Bits biased(T value) {
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr Bits sign = Bits(1) << (sizeof(Bits) * 8 - 1);
    return (bits & sign) != 0 ? ~bits + 1 : sign | bits;
}

template <class T, class Bits> bool within_4_ulps(T a, T b) {
    // Equal values (0 and -0 among them) need no distance.
    if (a == b)
        return true;
    if (std::isnan(a) || std::isnan(b))
        return false;
    Bits x = biased<T, Bits>(a);
    Bits y = biased<T, Bits>(b);
    return (x >= y ? x - y : y - x) <= 4;
}

template <class T> struct ulp_traits;
template <> struct ulp_traits<float> {
    using bits = std::uint32_t;
    static constexpr const char *format = "%.9g";
};
template <> struct ulp_traits<double> {
    using bits = std::uint64_t;
    static constexpr const char *format = "%.17g";
};

// Enough digits to tell any two values of the type apart.
template <class T> std::string full_precision(T value) {
    char text[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, ulp_traits<T>::format, static_cast<double>(value));
#pragma GCC diagnostic pop
    return text;
}

} // namespace

#define TEST_T_DEFINE_ULPS_(TAG, T)                                                                \
    bool test_t_check_ulps_##TAG(T a, T b, const char *func) {                                     \
        return check(within_4_ulps<T, ulp_traits<T>::bits>(a, b), func);                           \
    }                                                                                              \
    void test_t_report_ulps_##TAG(const char *file, int line_number, const char *func,             \
                                  const char *text_a, const char *text_b, T a, T b) {              \
        std::string value_a = full_precision(a);                                                   \
        std::string value_b = full_precision(b);                                                   \
        report_comparison(check_kind::ulps, file, line_number, func, text_a, "==", text_b,         \
                          plain_text(value_a.c_str()), plain_text(value_b.c_str()),                \
                          " within 4 ULPs");                                                       \
    }
TEST_T_ULP_TAGS(TEST_T_DEFINE_ULPS_)

void test_t_internal::report_exception(const char *func, const char *type, const char *what) {
    test_t_check_true(false, func);
    failure_block block(check_kind::exception, nullptr, 0, func);
    block.text.text(func).text("(): Failure\nUnexpected exception: ");
    block.expression([&](line &l) { escaped(l, type); });
    if (what != nullptr) {
        block.text.text("\nwhat(): ");
        block.value([&](line &l) { escaped(l, what); });
    }
    block.text.text("\n");
    finish(block, func);
}

void test_t_report_lines(const char *file, int line_number, const char *func,
                         const char *const *lines, size_t pairs) {
    failure_block block(check_kind::stated, file, line_number, func);
    place(block.text, file, line_number, func).text("(): Failure\n");
    for (size_t i = 0; i < pairs; ++i) {
        const char *label = lines[2 * i];
        if (label != nullptr && block.expression_room()) {
            block.expression([&](line &l) { l.text(label); });
            block.text.text(": ");
        }
        if (block.value_room())
            block.value([&](line &l) { escaped(l, lines[2 * i + 1]); });
        else
            escaped(block.text, lines[2 * i + 1]);
        block.text.text("\n");
    }
    finish(block, func);
}

void test_t_internal::report_death(const char *file, int line_number, const char *func,
                                   const death_block &death) {
    failure_block block(check_kind::death, file, line_number, func);
    place(block.text, file, line_number, func).text("(): Failure\nDeath test: ");
    block.expression([&](line &l) { escaped(l, death.statement); });
    block.text.text("\nResult: ");
    block.value([&](line &l) { escaped(l, death.result.c_str()); });
    if (!death.expected.empty()) {
        block.text.text("\nExpected: ");
        block.value([&](line &l) { escaped(l, death.expected.c_str()); });
        block.text.text("\nActual: ");
        block.value([&](line &l) { escaped(l, death.actual.c_str()); });
    }
    if (death.regex != nullptr) {
        block.text.text("\nRegex: ");
        block.expression([&](line &l) { escaped(l, death.regex); });
    }
    if (death.err != nullptr) {
        block.text.text("\nStderr: ");
        block.value([&](line &l) { escaped(l, death.err); });
    }
    block.text.text("\n");
    finish(block, func);
}

namespace {

// What SKIP was given, from the banner the macro joined it to.
std::string_view skip_reason(std::string_view banner) {
    constexpr std::string_view start = "===== SKIP";
    std::size_t at = banner.find(start);
    if (at == std::string_view::npos)
        return {};
    banner.remove_prefix(at + start.size());
    if (banner.size() >= test_t_internal::reset.size() &&
        banner.substr(banner.size() - test_t_internal::reset.size()) == test_t_internal::reset)
        banner.remove_suffix(test_t_internal::reset.size());
    while (!banner.empty() && banner.front() == ' ')
        banner.remove_prefix(1);
    return banner;
}

} // namespace

void test_t_internal::report_failure(const char *func, const char *what) {
    test_t_check_true(false, func);
    // Not a check of the body's: the framework's sentence is the block's
    // expression.
    failure_block block(check_kind::exception, nullptr, 0, func);
    block.text.text(func).text("(): Failure\n");
    block.expression([&](line &l) { l.text(what); });
    block.text.text("\n");
    finish(block, func);
}

void test_t_report_skip(const char *banner, const char *file, int line_number, const char *func) {
    line notice;
    notice.text(banner);
    place(notice, file, line_number, func)
        .text(report_lines::skip_place_end)
        .text(report_lines::skipped_word)
        .text("\n\n")
        .write();
    test_t_internal::events::test_skipped(
        {file, line_number, func, skip_reason(banner == nullptr ? "" : banner)});
}
