// The checks without a tag: the operands' texts, the comparison of two
// scalars as C compares them, the C string checks, and the blocks that show
// operands of any type.
#include "test_t.h"

#include "assertion_report.hpp"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// The texts of one check's arguments, split where the preprocessor split
// them: at the commas outside parentheses and outside literals.
struct split_texts {
    // Compared by address and not by content, so asking again for the same text skips the split.
    const char *whole = nullptr;
    std::vector<std::string> parts;
};
thread_local split_texts last_split;

std::string trimmed(const std::string &text) {
    std::size_t start = text.find_first_not_of(' ');
    // A text of spaces alone has no first character to start from, and substr would throw on npos.
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// Walks the text once, tracking the parenthesis depth and the open quote. For example, `f(a, b),
// "x,y"` gives the two parts `f(a, b)` and `"x,y"`. Square and curly brackets do not add to the
// depth, just as they do not protect a comma in macro arguments.
void split(const char *texts) {
    last_split.whole = texts;
    last_split.parts.clear();
    std::string part;
    int depth = 0;
    char quote = 0;
    for (const char *p = texts; *p != '\0'; ++p) {
        char c = *p;
        if (quote != 0) {
            part += c;
            // A backslash takes the next character along, so an escaped quote does not end the
            // literal. The test of p[1] keeps the walk from stepping over the terminator.
            if (c == '\\' && p[1] != '\0')
                part += *++p;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == ',' && depth == 0) {
            last_split.parts.push_back(trimmed(part));
            part.clear();
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        part += c;
    }
    // No comma follows the last argument, so it is stored here; an empty text therefore still
    // yields one empty part.
    last_split.parts.push_back(trimmed(part));
}

// The position in the table is the operation code, so the order of the entries must not change on
// its own.
constexpr const char *operator_texts[] = {"==", "!=", "<", ">", "<=", ">="};

const char *operator_text(int op) {
    return op >= 0 && op < 6 ? operator_texts[op] : "?";
}

// -1, 0 or 1, or 2 when a NaN leaves the two values unordered.
int order_of(long double a, long double b) {
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return a == b ? 0 : 2;
}
template <class T> int order_of(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// An integer operand converted to the floating type of `size` bytes.
long double as_floating(const test_t_value &v, unsigned size) {
    if (v.kind == 'f')
        return v.f;
    if (v.kind == 'i') {
        // Going through the narrower type first gives the rounding that C applies: as a float,
        // 16777217 becomes 16777216 and compares equal to 16777216.0f. Widening to long double
        // afterwards changes nothing.
        if (size == sizeof(float))
            return static_cast<float>(v.as.i);
        if (size == sizeof(double))
            return static_cast<double>(v.as.i);
        return static_cast<long double>(v.as.i);
    }
    if (size == sizeof(float))
        return static_cast<float>(v.as.u);
    if (size == sizeof(double))
        return static_cast<double>(v.as.u);
    return static_cast<long double>(v.as.u);
}

// The usual arithmetic conversions: a floating operand makes both floating
// (of the wider floating type); otherwise a signed operand becomes unsigned
// when the unsigned one is at least as wide.
int order_of(const test_t_value &a, const test_t_value &b) {
    if (a.kind == 'p' || b.kind == 'p') {
        // A pointer and a non-pointer have no order; the result 2 makes != hold and the other five
        // operations fail.
        if (a.kind != b.kind)
            return 2;
        return order_of(reinterpret_cast<unsigned long long>(a.as.p),
                        reinterpret_cast<unsigned long long>(b.as.p));
    }
    if (a.kind == 'f' || b.kind == 'f') {
        // Only floating operands set the size: a long compared with a float is compared as float,
        // however wide the long is.
        unsigned size = 0;
        if (a.kind == 'f')
            size = a.size;
        if (b.kind == 'f' && b.size > size)
            size = b.size;
        return order_of(as_floating(a, size), as_floating(b, size));
    }
    if (a.kind == 'i' && b.kind == 'i')
        return order_of(a.as.i, b.as.i);
    if (a.kind == 'u' && b.kind == 'u')
        return order_of(a.as.u, b.as.u);
    const test_t_value &s = a.kind == 'i' ? a : b;
    const test_t_value &u = a.kind == 'i' ? b : a;
    // The comparisons below put the signed operand first, so the result is turned round when that
    // operand is `b`.
    int sign = a.kind == 'i' ? 1 : -1;
    // A wider signed type can hold each value of the narrower unsigned one, so the comparison
    // stays signed: an 8-byte -1 is less than a 4-byte unsigned 1.
    if (s.size > u.size)
        return sign * order_of(s.as.i, static_cast<long long>(u.as.u));
    unsigned long long converted = static_cast<unsigned long long>(s.as.i);
    // The mask cuts the value to the unsigned operand's width: a 4-byte -1 against a 4-byte
    // unsigned 1 becomes 4294967295 and so compares greater. At 8 bytes it is skipped, because
    // shifting by 64 is undefined.
    if (u.size < sizeof converted)
        converted &= (1ull << (8 * u.size)) - 1;
    return sign * order_of(converted, u.as.u);
}

// The tests name exact values because 2 stands for unordered: with `order > 0` a NaN would pass as
// greater. As written, 2 satisfies != alone, which is what C gives for a NaN. An unknown operation
// does not hold.
bool holds(int op, int order) {
    switch (op) {
    case TEST_T_OP_EQ:
        return order == 0;
    case TEST_T_OP_NE:
        return order != 0;
    case TEST_T_OP_LT:
        return order == -1;
    case TEST_T_OP_GT:
        return order == 1;
    case TEST_T_OP_LE:
        return order == -1 || order == 0;
    case TEST_T_OP_GE:
        return order == 1 || order == 0;
    }
    return false;
}

void append_quoted(std::string &out, const char *data, std::size_t size) {
    out += '"';
    test_t_internal::append_escaped(out, std::string_view(data, size));
    out += '"';
}

void append_address(std::string &out, const volatile void *p) {
    char text[32];
    // What %p prints for null is up to the C library, so null gets a fixed text.
    if (p == nullptr)
        std::snprintf(text, sizeof text, "(null)");
    else
        std::snprintf(text, sizeof text, "%p", const_cast<const void *>(p));
    out += text;
}

void append_value(std::string &out, const test_t_value &v) {
    char text[64];
    // `shown` picks the printed form independently of `kind`, which the comparison goes by.
    switch (v.shown) {
    case 'b':
        out += v.as.i != 0 ? "true" : "false";
        return;
    case 'c': {
        char c = static_cast<char>(v.as.i);
        if (c == '\0')
            out += "\\x00";
        else
            test_t_internal::append_escaped(out, std::string_view(&c, 1));
        return;
    }
    case 'u':
        std::snprintf(text, sizeof text, "%llu", v.as.u);
        break;
    case 'f':
        // 9, 17 and 21 significant digits tell neighbouring values of float, double and x87 long
        // double apart, so operands that differ do not print alike. 0.1f shows as 0.100000001.
        if (v.size == sizeof(float))
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v.f));
        else if (v.size == sizeof(double))
            std::snprintf(text, sizeof text, "%.17g", static_cast<double>(v.f));
        else
            std::snprintf(text, sizeof text, "%.21Lg", v.f);
        break;
    case 'p':
        append_address(out, v.as.p);
        return;
    case 's':
        append_address(out, v.as.p);
        // The characters are read up to a terminator, so a value shown this way must point to a
        // terminated string; null stops at the address.
        if (v.as.p != nullptr) {
            const char *chars =
                const_cast<const char *>(static_cast<const volatile char *>(v.as.p));
            out += " pointing to ";
            append_quoted(out, chars, std::strlen(chars));
        }
        return;
    default:
        std::snprintf(text, sizeof text, "%lld", v.as.i);
        break;
    }
    out += text;
}

// The values of the C++ check being reported on this thread: the operand
// now written, 0 or 1.
struct shown_values {
    std::string text[2];
    int which = 0;
};
// The shown functions append to text[which], test_t_shown_next moves on to the second operand, and
// test_t_report_shown takes both texts and resets. The calls for one check must therefore come in
// that order and on one thread.
thread_local shown_values shown;

std::string &shown_now() {
    return shown.text[shown.which];
}

// What an operator<< writes, escaped into the operand being shown.
class shown_buffer : public std::streambuf {
  protected:
    // The buffer has no put area, so single characters arrive here at once and runs of them in
    // xsputn. Nothing is held back, and no flush is needed before the text is read.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            char byte = traits_type::to_char_type(c);
            test_t_internal::append_escaped(shown_now(), std::string_view(&byte, 1));
        }
        // Returning eof would tell the stream that the write failed, so a plain success value
        // replaces it.
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char *data, std::streamsize size) override {
        test_t_internal::append_escaped(shown_now(),
                                        std::string_view(data, static_cast<std::size_t>(size)));
        return size;
    }
};

struct shown_stream {
    // Must stay declared before `stream`, whose constructor is given its address: members are
    // built in declaration order and destroyed in reverse.
    shown_buffer buffer;
    std::ostream stream{&buffer};
};

void clear_shown() {
    shown.text[0].clear();
    shown.text[1].clear();
    shown.which = 0;
}

} // namespace

// The returned pointer leads into this thread's cached split and stays valid until a different
// text is split. `k` counts from 1, and a number without a part gives an empty text.
const char *test_t_operand_text(const char *texts, int k) {
    if (texts != last_split.whole)
        split(texts);
    if (k < 1 || static_cast<std::size_t>(k) > last_split.parts.size())
        return "";
    return last_split.parts[static_cast<std::size_t>(k) - 1].c_str();
}

bool test_t_check_values(int op, const test_t_value *a, const test_t_value *b, const char *func) {
    // order_of compares and holds interprets: 3 and 5 give -1, which satisfies <, <= and !=.
    return test_t_check_true(holds(op, order_of(*a, *b)), func);
}

void test_t_report_values(const char *file, int line, const char *func, const char *texts, int op,
                          const test_t_value *a, const test_t_value *b) {
    // append_value only adds, so text left from an earlier check would end up in front of these
    // values.
    clear_shown();
    append_value(shown.text[0], *a);
    append_value(shown.text[1], *b);
    test_t_report_shown(file, line, func, texts, op);
}

namespace {

bool same_text(int how, const char *a, const char *b) {
    // Two null pointers count as equal, and a null differs from any text, even an empty one.
    // strcmp must not be given a null.
    if (a == nullptr || b == nullptr)
        return a == b;
    if (how < 2)
        return std::strcmp(a, b) == 0;
    for (;; ++a, ++b) {
        auto lower = [](char c) {
            // Folds only A to Z, whatever the locale; other bytes have to match exactly.
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(*a) != lower(*b))
            return false;
        // Both characters are equal here, so a terminator ends both strings together; strings of
        // different length have already failed above.
        if (*a == '\0')
            return true;
    }
}

void append_string(std::string &out, const char *text) {
    if (text == nullptr)
        out += "NULL";
    else
        append_quoted(out, text, std::strlen(text));
}

} // namespace

bool test_t_check_strings(int how, const char *a, const char *b, const char *func) {
    bool equal = same_text(how, a, b);
    // `how` packs two choices: even asks for equality and odd for inequality, and from 2 on
    // same_text ignores case. So 3 holds when the strings differ even without regard to case.
    return test_t_check_true(how % 2 == 0 ? equal : !equal, func);
}

void test_t_report_strings(const char *file, int line, const char *func, const char *texts, int how,
                           const char *a, const char *b) {
    std::string value_a;
    std::string value_b;
    append_string(value_a, a);
    append_string(value_b, b);
    const char *text_a = test_t_operand_text(texts, 1);
    // Asks for the same `texts` as the line above, so nothing is split again and text_a remains
    // valid.
    const char *text_b = test_t_operand_text(texts, 2);
    test_t_internal::report_shown_comparison(file, line, func, text_a,
                                             how % 2 == 0 ? "==" : "!=", text_b, value_a, value_b,
                                             how < 2 ? "" : " ignoring case");
}

void test_t_shown_value(const test_t_value *value) {
    append_value(shown_now(), *value);
}

void test_t_shown_chars(const char *data, size_t size) {
    append_quoted(shown_now(), data, size);
}

void test_t_shown_piece(const char *text) {
    shown_now() += text;
}

// As GoogleTest shows an object it cannot print: its bytes in hexadecimal,
// in pairs, the first and last 32 of a larger one.
void test_t_shown_bytes(const void *data, size_t size) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string &out = shown_now();
    const auto *bytes = static_cast<const unsigned char *>(data);
    out += std::to_string(size) + "-byte object <";
    for (std::size_t i = 0; i < size; ++i) {
        // For 100 bytes, 0 to 31 are written, then `i` jumps to 68 and the bytes up to 99 follow.
        // The gap text takes the place of the separator.
        if (size > 64 && i == 32) {
            out += " ... ";
            i = size - 32;
        } else if (i != 0) {
            // Even positions start a new pair: the bytes 1, 2, 3, 4 come out as `01-02 03-04`.
            out += i % 2 == 0 ? ' ' : '-';
        }
        out.append(1, hex[bytes[i] >> 4]).append(1, hex[bytes[i] & 15]);
    }
    out += '>';
}

void *test_t_shown_stream(void) {
    thread_local shown_stream stream;
    // The cast to std::ostream comes before the one to void, so a caller has to convert the
    // pointer back to exactly that type.
    return static_cast<std::ostream *>(&stream.stream);
}

void test_t_shown_next(void) {
    shown.which = 1;
}

void test_t_report_shown(const char *file, int line, const char *func, const char *texts, int op) {
    std::string value_a = std::move(shown.text[0]);
    std::string value_b = std::move(shown.text[1]);
    // A moved-from string may still hold text, so both are cleared explicitly, and `which` returns
    // to the first operand for the next check.
    clear_shown();
    const char *text_a = test_t_operand_text(texts, 1);
    const char *text_b = test_t_operand_text(texts, 2);
    test_t_internal::report_shown_comparison(file, line, func, text_a, operator_text(op), text_b,
                                             value_a, value_b, "");
}

bool test_t_check_sized_texts(int op, const char *a, size_t size_a, const char *b, size_t size_b,
                              const char *func) {
    int c = std::memcmp(a, b, size_a < size_b ? size_a : size_b);
    // The shorter length is compared first and the sizes break a tie, so "ab" comes before "abc".
    // memcmp promises only a sign, while holds tests for exactly -1, 0 and 1. Zero bytes inside
    // the texts count like others.
    int order = c < 0 ? -1 : c > 0 ? 1 : size_a < size_b ? -1 : size_a > size_b ? 1 : 0;
    return test_t_check_true(holds(op, order), func);
}

void test_t_report_sized_texts(const char *file, int line, const char *func, const char *text_a,
                               const char *op, const char *text_b, const char *a, size_t size_a,
                               const char *b, size_t size_b) {
    std::string value_a;
    std::string value_b;
    test_t_internal::append_escaped(value_a, std::string_view(a, size_a));
    test_t_internal::append_escaped(value_b, std::string_view(b, size_b));
    test_t_internal::report_shown_comparison(file, line, func, text_a, op, text_b, value_a, value_b,
                                             "");
}
