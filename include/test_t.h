/* test_t: define test cases with TEST, check values with the EXPECT_ and
 * ASSERT_ macros, and hand the command line to run_all_tests_args. */
#ifndef TEST_T_H
#define TEST_T_H

#include "test_t_core.h"

/* ---- Defining tests ------------------------------------------------------- */

/* How many tests this file has registered so far: the next one's number. */
static unsigned test_t_tests_in_this_file_ __attribute__((unused));

/* __COUNTER__ only makes the names unique; the number of a test is counted
 * when it registers (test_t_register_test), so that other users of
 * __COUNTER__ leave the numbering alone (the function keeps its name: its
 * __func__ is the name every block shows). The four underscores before the
 * counter keep the registration names apart as they keep the test names
 * apart (append_test_x12 would be both TEST(x1) as 2 and TEST(x) as 12).
 * Both functions are the file's own, so that two files may hold a test of
 * the same name.
 *
 * TEST(name) or TEST(suite, name), chosen by the count of the arguments. A
 * two-part test is described "TEST(suite, name): test N° n|" and its function
 * is TEST_<suite>_<name>____<n>. */
#define TEST(...) TEST_T_PICK_(__VA_ARGS__, TEST_T_TWO_PART_, TEST_T_ONE_PART_, unused)(__VA_ARGS__)
#define TEST_T_PICK_(first, second, which, ...) which
#define TEST_T_ONE_PART_(name) TEST_T_ONE_PART_NUMBERED_(name, __COUNTER__)
#define TEST_T_ONE_PART_NUMBERED_(name, n) TEST_T_ONE_PART_AS_(name, n)
#define TEST_T_ONE_PART_AS_(name, n)                                                               \
    TEST_T_REGISTERED_(TEST_##name##____##n, append_test_##name##____##n,                          \
                       "TEST(" #name "): test N\302\260 " #n "|", n)
#define TEST_T_TWO_PART_(suite, name) TEST_T_TWO_PART_NUMBERED_(suite, name, __COUNTER__)
#define TEST_T_TWO_PART_NUMBERED_(suite, name, n) TEST_T_TWO_PART_AS_(suite, name, n)
#define TEST_T_TWO_PART_AS_(suite, name, n)                                                        \
    TEST_T_REGISTERED_(TEST_##suite##_##name##____##n, append_test_##suite##_##name##____##n,      \
                       "TEST(" #suite ", " #name "): test N\302\260 " #n "|", n)
#define TEST_T_REGISTERED_(function, registration, description, n)                                 \
    static void function(void);                                                                    \
    __attribute__((constructor)) static void registration(void) {                                  \
        test_t_register_test(function, description, n, &test_t_tests_in_this_file_);               \
    }                                                                                              \
    static void function(void)

/* TEST_ALONE(name) or TEST_ALONE(suite, name): a test as TEST defines it,
 * which a parallel run runs with no other test running beside it (in place
 * or isolated): the tests before it in the plan end first, and the tests
 * after it start once it has ended. Its report and verdict are TEST's. For a
 * test that needs the whole machine, a fixed port or file, or the process's
 * current folder. */
#define TEST_ALONE(...)                                                                            \
    TEST_T_PICK_(__VA_ARGS__, TEST_T_TWO_PART_ALONE_, TEST_T_ONE_PART_ALONE_, unused)(__VA_ARGS__)
#define TEST_T_ONE_PART_ALONE_(name) TEST_T_ONE_PART_ALONE_NUMBERED_(name, __COUNTER__)
#define TEST_T_ONE_PART_ALONE_NUMBERED_(name, n) TEST_T_ONE_PART_ALONE_AS_(name, n)
#define TEST_T_ONE_PART_ALONE_AS_(name, n)                                                         \
    TEST_T_ALONE_MARK_(TEST_##name##____##n, alone_test_##name##____##n)                           \
    TEST_T_ONE_PART_AS_(name, n)
#define TEST_T_TWO_PART_ALONE_(suite, name)                                                        \
    TEST_T_TWO_PART_ALONE_NUMBERED_(suite, name, __COUNTER__)
#define TEST_T_TWO_PART_ALONE_NUMBERED_(suite, name, n) TEST_T_TWO_PART_ALONE_AS_(suite, name, n)
#define TEST_T_TWO_PART_ALONE_AS_(suite, name, n)                                                  \
    TEST_T_ALONE_MARK_(TEST_##suite##_##name##____##n, alone_test_##suite##_##name##____##n)       \
    TEST_T_TWO_PART_AS_(suite, name, n)
/* The mark names the function, so it holds whatever order the file's
 * constructors run in. */
#define TEST_T_ALONE_MARK_(function, mark)                                                         \
    static void function(void);                                                                    \
    __attribute__((constructor)) static void mark(void) {                                          \
        test_t_run_alone(function);                                                                \
    }

/* TEST_F(F, name): a test with a fixture, described like TEST(F, name). The
 * body reaches a fresh F as `fixture` (an F *). In C, F is a structure and
 * void F_set_up(F *) and void F_tear_down(F *) must exist; in C++, F is
 * default-constructed before and destroyed after the test, and its SetUp()
 * and TearDown() are called when it has them. Set-up comes first; when an
 * expectation failed in it, the body is left out; tear-down runs in every
 * case (after an ASSERT_, a SKIP and, in C++, an exception). */
#define TEST_F(F, name) TEST_T_FIXTURE_NUMBERED_(F, name, __COUNTER__)
#define TEST_T_FIXTURE_NUMBERED_(F, name, n) TEST_T_FIXTURE_AS_(F, name, n)
#define TEST_T_FIXTURE_AS_(F, name, n)                                                             \
    static void TEST_##F##_##name##____##n(F *fixture __attribute__((unused)));                    \
    TEST_T_REGISTERED_(test_t_run_##F##_##name##____##n, append_test_##F##_##name##____##n,        \
                       "TEST(" #F ", " #name "): test N\302\260 " #n "|", n) {                     \
        TEST_T_RUN_FIXTURE_(F, TEST_##F##_##name##____##n);                                        \
    }                                                                                              \
    static void TEST_##F##_##name##____##n(F *fixture __attribute__((unused)))

#ifdef __cplusplus
#define TEST_T_RUN_FIXTURE_(F, body) test_t_fixture::steps<F>::run(body)
#else
/* The set-up and tear-down functions are named, not called, first: a missing
 * one is an error where TEST_F stands. */
#define TEST_T_RUN_FIXTURE_(F, body)                                                               \
    static const F test_t_fresh_;                                                                  \
    void (*const test_t_set_up_)(F *) = F##_set_up;                                                \
    void (*const test_t_tear_down_)(F *) = F##_tear_down;                                          \
    F test_t_fixture_ = test_t_fresh_;                                                             \
    unsigned long test_t_failures_ = test_t_failures_on_this_thread();                             \
    test_t_set_up_(&test_t_fixture_);                                                              \
    if (test_t_failures_on_this_thread() == test_t_failures_)                                      \
        body(&test_t_fixture_);                                                                    \
    test_t_tear_down_(&test_t_fixture_)
#endif

#define TEST_STREAM test_t_stream()

/* TEST_EACH(name, Row, rows): a test per element of the array `rows` (of
 * Row), the body run once for each and reaching it as `row` (a const Row *).
 * Row k is the test "TEST(name/k): test N° n|", of id name/k, with a verdict
 * of its own; every row's blocks name the body's function,
 * TEST_<name>____<counter>. */
#define TEST_EACH(name, Row, rows) TEST_T_EACH_NUMBERED_(name, Row, rows, __COUNTER__)
#define TEST_T_EACH_NUMBERED_(name, Row, rows, n) TEST_T_EACH_AS_(name, Row, rows, n)
#define TEST_T_EACH_AS_(name, Row, rows, n)                                                        \
    typedef Row test_t_row_of_##name##____##n;                                                     \
    static void TEST_##name##____##n(const test_t_row_of_##name##____##n *row);                    \
    static void test_t_row_##name##____##n(void *row) {                                            \
        TEST_##name##____##n((const test_t_row_of_##name##____##n *)row);                          \
    }                                                                                              \
    __attribute__((constructor)) static void append_test_##name##____##n(void) {                   \
        for (size_t test_t_k_ = 0; test_t_k_ < sizeof(rows) / sizeof((rows)[0]); ++test_t_k_)      \
            test_t_register_row(test_t_row_##name##____##n, (void *)&(rows)[test_t_k_], #name,     \
                                test_t_k_, &test_t_tests_in_this_file_, "TEST_" #name "____" #n);  \
    }                                                                                              \
    static void TEST_##name##____##n(const test_t_row_of_##name##____##n *row                      \
                                     __attribute__((unused)))

/* ---- Operands ------------------------------------------------------------- */

/* Every operand of a comparison is evaluated once, into a local of its tag's
 * type; that local is what is compared and what the failure block shows. */

/* The class of an expression's type, as the compiler's
 * __builtin_classify_type numbers it (its type_class values): integers,
 * characters, enumerations and booleans are 1 to 4, pointers (and arrays) 5,
 * floating types 8, classes 12 and unions 13 (every value from 12 up is a
 * class of object), nullptr -1. */
#define TEST_T_CLASS_NONE_ (-1)
#define TEST_T_CLASS_INTEGER_ 1
#define TEST_T_CLASS_ENUM_ 3
#define TEST_T_CLASS_BOOL_ 4
#define TEST_T_CLASS_POINTER_ 5
#define TEST_T_CLASS_FLOATING_ 8
#define TEST_T_CLASS_RECORD_ 12
#define TEST_T_CLASS_(x) __builtin_classify_type(x)
#define TEST_T_IS_INTEGER_(x)                                                                      \
    (TEST_T_CLASS_(x) >= TEST_T_CLASS_INTEGER_ && TEST_T_CLASS_(x) <= TEST_T_CLASS_BOOL_)
#define TEST_T_IS_POINTER_(x)                                                                      \
    (TEST_T_CLASS_(x) == TEST_T_CLASS_POINTER_ || TEST_T_CLASS_(x) == TEST_T_CLASS_NONE_)

#ifdef __cplusplus

/* C++: the tag's operand class takes the operand; its checks say which tag
 * refused which type. Every test file parses all of this, and parsing C++
 * costs by the token, so it stays short: no standard header, few templates,
 * and the compiler's own class of a type (TEST_T_CLASS_) in place of trait
 * templates. */
namespace test_t_operand {

/* The tags, which name the operand classes in diagnostics. */
#define TEST_T_NAME_TAG_(TAG, T) TAG,
enum tag { TEST_T_TAGS(TEST_T_NAME_TAG_) };
#undef TEST_T_NAME_TAG_

/* A TYPE_STRING operand: a character pointer that outlives the expectation,
 * or a copy of the text (`owned`). Returned and stored as a prvalue, so that
 * it is never copied. */
struct text {
    char *owned;
    const char *chars;
    /* The count of bytes of a string object's text, which may hold NULs; -1
     * for a character pointer's. */
    long size;
    ~text() {
        if (owned != nullptr)
            test_t_free_text(owned);
    }
    /* The expectation functions take the C API's char *; none writes through it. */
    operator char *() const { return owned != nullptr ? owned : const_cast<char *>(chars); }
    /* How a string object gives its text: 1 through c_str(), 2 through data()
     * and size(), 0 not at all. */
    template <class S> static constexpr int kind(...) { return 0; }
    template <class S>
    static constexpr auto kind(const S *s, long) -> decltype(void(s->data()), void(s->size()), 2) {
        return 2;
    }
    template <class S>
    static constexpr auto kind(const S *s, int) -> decltype(void(s->c_str()), 1) {
        return 1;
    }
    template <class S> static constexpr bool sized(...) { return false; }
    template <class S> static constexpr auto sized(const S *s) -> decltype(void(s->size()), true) {
        return true;
    }
    /* The text's bytes: a string object's all, a character pointer's up to
     * its NUL. */
    __SIZE_TYPE__ length() const {
        const char *p = *this;
        return size >= 0 ? static_cast<__SIZE_TYPE__>(size) : __builtin_strlen(p);
    }
};

/* The numeric tags. An operand of the tag's own type takes the plain
 * overload, which has nothing to instantiate. An integer operand of a wider
 * type than the tag's (past int, so that the integer promotions pass) goes
 * through the braces of the local unconverted, where the language refuses a
 * narrowing value that is not a constant that fits. */
template <tag, class T> struct operand {
    typedef T local;
    static constexpr T take(T value) { return value; }
    template <class U> static constexpr auto take(U &&value) {
        static_assert(!TEST_T_IS_POINTER_(value), "a numeric tag takes no pointer");
        static_assert(TEST_T_CLASS_(T()) == TEST_T_CLASS_FLOATING_ ||
                          TEST_T_CLASS_(value) != TEST_T_CLASS_FLOATING_,
                      "an integer tag takes no floating value");
        if constexpr (TEST_T_CLASS_(T()) != TEST_T_CLASS_FLOATING_ && TEST_T_IS_INTEGER_(value) &&
                      sizeof(U) > sizeof(T) && sizeof(U) > sizeof(int))
            return static_cast<U &&>(value);
        else
            return static_cast<T>(value);
    }
};

/* TYPE_STRING: a character pointer (a string literal, an array, a null
 * pointer constant) or a class with c_str(), or data() and size(). The
 * pointer to member keeps other types out; a temporary string object (the
 * first overload) is copied, an lvalue one keeps its own text when it has
 * c_str(). */
template <> struct operand<TYPE_STRING, test_t_text> {
    typedef text local;
    static text take(const char *p) { return text{nullptr, p, -1}; }
    template <class C, class = char[__is_same(const C, const unsigned char) ? 1 : -1]>
    static text take(C *p) {
        return text{nullptr, reinterpret_cast<const char *>(p), -1};
    }
    template <class S> static text take(S &&s, int S::* = nullptr) {
        constexpr int kind = text::kind<S>(nullptr, 0);
        static_assert(kind != 0,
                      "TYPE_STRING takes a character pointer or a string with c_str(), or "
                      "data() and size()");
        if constexpr (kind == 1 && text::sized<S>(nullptr))
            return text{test_t_copy_text(s.c_str(), s.size()), nullptr,
                        static_cast<long>(s.size())};
        else if constexpr (kind == 1)
            return text{test_t_copy_text(s.c_str(), __builtin_strlen(s.c_str())), nullptr, -1};
        else
            return text{test_t_copy_text(s.data(), s.size()), nullptr, static_cast<long>(s.size())};
    }
    template <class S> static text take(const S &s, int S::* = nullptr) {
        if constexpr (text::kind<S>(nullptr, 0) == 1 && text::sized<S>(nullptr))
            return text{nullptr, s.c_str(), static_cast<long>(s.size())};
        else if constexpr (text::kind<S>(nullptr, 0) == 1)
            return text{nullptr, s.c_str(), -1};
        else
            return take(static_cast<const S &&>(s));
    }
};

/* EXPECT_STREQ and its kin: decided on construction, the texts copied when
 * the check failed. */
struct strings {
    bool passed;
    char *a;
    char *b;
    strings(int how, const char *x, const char *y, const char *func)
        : passed(test_t_check_strings(how, x, y, func)), a(copy(passed, x)), b(copy(passed, y)) {}
    strings(const strings &) = delete;
    ~strings() {
        test_t_free_text(a);
        test_t_free_text(b);
    }
    static char *copy(bool passed, const char *text) {
        return passed || text == nullptr ? nullptr : test_t_copy_text(text, __builtin_strlen(text));
    }
};

/* EXPECT_NEAR: the operands of a floating tag. */
template <class O> struct floating_operand : O {
    static_assert(TEST_T_CLASS_(typename O::local()) == TEST_T_CLASS_FLOATING_,
                  "EXPECT_NEAR and ASSERT_NEAR take TYPE_FLOAT, TYPE_DOUBLE or TYPE_L_DOUBLE");
};

/* The pointer checks take any object pointer and the null pointer constants. */
inline const volatile void *address(const volatile void *p) {
    return p;
}

} // namespace test_t_operand

/* What may follow an expectation in C++: `EXPECT_EQ(TYPE_INT, a, b) << "case "
 * << i;`. The pieces go into this thread's message, which the failure block
 * shows. They stand in the expectation's failure branch, so they are written
 * only when it failed, and on the right of an assignment, whose right side is
 * evaluated before its left side, where the block is written. Without pieces
 * the assignment is a built-in one, to a local of the expectation, which
 * costs the compiler next to nothing; an ASSERT_ form ends in a class's
 * assignment, so that it returns nothing. A piece is text, a character, a
 * number or an address. */
enum test_t_message { test_t_message_start };
template <class V> test_t_message operator<<(test_t_message message, const V &value) {
    constexpr int kind = TEST_T_CLASS_(value);
    if constexpr (kind >= TEST_T_CLASS_RECORD_) {
        constexpr int string = test_t_operand::text::kind<V>(nullptr, 0);
        static_assert(string != 0,
                      "a message takes text, characters, numbers, pointers and strings "
                      "with c_str(), or data() and size()");
        if constexpr (string == 1)
            test_t_message_text(value.c_str(), __builtin_strlen(value.c_str()));
        else
            test_t_message_text(value.data(), value.size());
    } else if constexpr (kind == TEST_T_CLASS_NONE_) {
        test_t_message_address(nullptr);
    } else if constexpr (kind == TEST_T_CLASS_POINTER_) {
        if constexpr (__is_same(decltype(+value), const char *) ||
                      __is_same(decltype(+value), char *)) {
            const char *text = value;
            test_t_message_text(text, text == nullptr ? 0 : __builtin_strlen(text));
        } else {
            test_t_message_address(value);
        }
    } else if constexpr (kind == TEST_T_CLASS_FLOATING_) {
        test_t_message_format("%Lg", static_cast<long double>(value));
    } else {
        constexpr char how = kind == TEST_T_CLASS_BOOL_                     ? 'b'
                             : kind != TEST_T_CLASS_ENUM_ && sizeof(V) == 1 ? 'c'
                             : kind == TEST_T_CLASS_ENUM_ || V(-1) < V(0)   ? 'd'
                                                                            : 'u';
        test_t_message_integer(how, static_cast<unsigned long long>(value));
    }
    return message;
}
struct test_t_assertion_end {
    explicit test_t_assertion_end(int) { test_t_count_fatal_failure(); }
    void operator=(test_t_message) const {}
};

namespace test_t_fixture {

/* Whether F has a member named SetUp (or TearDown), whatever its access: the
 * name is ambiguous in a class derived from F and from a class that has it,
 * which leaves only the first overload. */
struct both {
    void SetUp();
    void TearDown();
};
template <class F> struct probe : F, both {};
template <class F> constexpr bool has_set_up(...) {
    return true;
}
template <class F> constexpr bool has_set_up(decltype(&probe<F>::SetUp)) {
    return false;
}
template <class F> constexpr bool has_tear_down(...) {
    return true;
}
template <class F> constexpr bool has_tear_down(decltype(&probe<F>::TearDown)) {
    return false;
}

/* The fixture is an object of this class derived from F, which calls
 * SetUp and TearDown on itself, so that protected ones (as GoogleTest
 * fixtures have them) are called too, directly (a call through a pointer to
 * a member of F would alias the object as another type). The body sees it
 * as an F. */
template <class F> struct steps : F {
    steps() : F() {}
    void set_up() {
        if constexpr (has_set_up<F>(nullptr))
            this->SetUp();
    }
    void tear_down() {
        if constexpr (has_tear_down<F>(nullptr))
            this->TearDown();
    }
    static void run(void (*body)(F *)) {
        steps fixture;
        unsigned long failures = test_t_failures_on_this_thread();
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
        try {
            fixture.set_up();
            if (test_t_failures_on_this_thread() == failures)
                body(&fixture);
        } catch (...) {
            fixture.tear_down();
            throw;
        }
#else
        fixture.set_up();
        if (test_t_failures_on_this_thread() == failures)
            body(&fixture);
#endif
        fixture.tear_down();
    }
};

} // namespace test_t_fixture

/* The checks without a tag: each operand keeps its own type and is compared
 * with the language's operators (two ranges without an == of their own,
 * element by element). A failed check shows its operands piece by piece
 * (test_t_shown_*): scalars as the C checks show them, strings (a class with
 * npos, data() and size()) as their quoted bytes, then what operator<< for a
 * std::ostream writes, ranges as { 1, 2, 3 } (at most 32 elements), pairs as
 * (first, second), anything else as its bytes. The stream is reached through
 * a conversion, so that this header needs no standard header. */
namespace test_t_untagged {

/* A value of T without its const and volatile, for the compiler's class of
 * the type (a volatile operand cannot be read in a constant expression). */
template <class T> struct plain_of { typedef T type; };
template <class T> struct plain_of<const T> : plain_of<T> {};
template <class T> struct plain_of<volatile T> : plain_of<T> {};
template <class T> struct plain_of<const volatile T> : plain_of<T> {};
template <class T, bool = __is_class(T) || __is_union(T)> struct class_of {
    static constexpr int value = TEST_T_CLASS_RECORD_;
};
template <class T> struct class_of<T, false> {
    static constexpr int value = TEST_T_CLASS_(typename plain_of<T>::type());
};
template <class T, __SIZE_TYPE__ N> struct class_of<T[N], false> {
    static constexpr int value = TEST_T_CLASS_POINTER_;
};
#define TEST_T_CLASS_OF_(T) test_t_untagged::class_of<T>::value

template <class T> const T &decayed(const T &value) {
    return value;
}
template <class T, __SIZE_TYPE__ N> const T *decayed(const T (&array)[N]) {
    return array;
}

/* Converts to the std::ostream & that an operator<< takes (a class with
 * char_type char and flush()). */
struct any_stream {
    void *stream;
    template <class S, class C = typename S::char_type, class = decltype(&S::flush)>
    operator S &() const {
        static_assert(__is_same(C, char), "shown through a stream of char");
        return *static_cast<S *>(stream);
    }
};

struct probe {
    template <class A, class B> static constexpr bool equality(...) { return false; }
    template <class A, class B>
    static constexpr auto equality(const A *a, const B *b) -> decltype(void(*a == *b), true) {
        return true;
    }
    template <class T> static constexpr bool range(...) { return false; }
    template <class T>
    static constexpr auto range(const T *v) -> decltype(void(v->begin() != v->end()), true) {
        return true;
    }
    template <class T> static constexpr bool string(...) { return false; }
    template <class T>
    static constexpr auto string(const T *v)
        -> decltype(void(T::npos), void(static_cast<const char *>(v->data())), void(v->size()),
                    true) {
        return true;
    }
    template <class T> static constexpr bool streamable(...) { return false; }
    template <class T>
    static constexpr auto streamable(const T *v)
        -> decltype(void(*static_cast<any_stream *>(nullptr) << *v), true) {
        return true;
    }
    template <class T> static constexpr bool pair(...) { return false; }
    template <class T>
    static constexpr auto pair(const T *v) -> decltype(void(v->first), void(v->second), true) {
        return true;
    }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wfloat-equal"
template <class A, class B> bool equal(const A &a, const B &b) {
    if constexpr (probe::equality<A, B>(nullptr, nullptr)) {
        return static_cast<bool>(a == b);
    } else {
        static_assert(probe::range<A>(nullptr) && probe::range<B>(nullptr),
                      "a check without a tag needs an operator== for its operands, or two "
                      "ranges (begin() and end())");
        auto i = a.begin();
        auto j = b.begin();
        for (; i != a.end() && j != b.end(); ++i, ++j) {
            if (!test_t_untagged::equal(*i, *j))
                return false;
        }
        return i == a.end() && j == b.end();
    }
}
template <int OP, class A, class B> bool ordered(const A &a, const B &b) {
    constexpr int class_a = TEST_T_CLASS_OF_(A);
    constexpr int class_b = TEST_T_CLASS_OF_(B);
    static_assert((class_a == TEST_T_CLASS_POINTER_ || class_a == TEST_T_CLASS_NONE_) ==
                          (class_b == TEST_T_CLASS_POINTER_ || class_b == TEST_T_CLASS_NONE_) ||
                      class_a >= TEST_T_CLASS_RECORD_ || class_b >= TEST_T_CLASS_RECORD_,
                  "a check without a tag compares a pointer with a pointer (nullptr for none), a "
                  "number with a number");
    if constexpr (OP == TEST_T_OP_EQ)
        return test_t_untagged::equal(a, b);
    else if constexpr (OP == TEST_T_OP_NE)
        return !test_t_untagged::equal(a, b);
    else if constexpr (OP == TEST_T_OP_LT)
        return static_cast<bool>(a < b);
    else if constexpr (OP == TEST_T_OP_GT)
        return static_cast<bool>(a > b);
    else if constexpr (OP == TEST_T_OP_LE)
        return static_cast<bool>(a <= b);
    else
        return static_cast<bool>(a >= b);
}
#pragma GCC diagnostic pop
template <int OP, class A, class B> bool holds(const A &a, const B &b) {
    return ordered<OP>(decayed(a), decayed(b));
}

/* An enumeration shows as its underlying type. */
template <class T, bool = __is_enum(T)> struct integer_of { typedef T type; };
template <class T> struct integer_of<T, true> { typedef __underlying_type(T) type; };

template <class T> void show_scalar(const T &v) {
    test_t_value x{};
    constexpr int c = TEST_T_CLASS_OF_(T);
    if constexpr (c == TEST_T_CLASS_FLOATING_) {
        x.kind = 'f';
        x.shown = 'f';
        x.size = sizeof(T);
        x.f = v;
    } else if constexpr (c == TEST_T_CLASS_POINTER_ || c == TEST_T_CLASS_NONE_) {
        x.kind = 'p';
        x.shown = __is_same(T, const char *) || __is_same(T, char *) ? 's' : 'p';
        x.as.p = (const volatile void *)(v);
    } else if constexpr (c == TEST_T_CLASS_BOOL_) {
        x.kind = 'i';
        x.shown = 'b';
        x.size = sizeof(int);
        x.as.i = v;
    } else {
        typedef typename integer_of<typename plain_of<T>::type>::type U;
        constexpr bool is_signed = U(-1) < U(0);
        x.kind = is_signed ? 'i' : 'u';
        x.shown = c == TEST_T_CLASS_INTEGER_ && sizeof(T) == 1 ? 'c' : is_signed ? 'd' : 'u';
        x.size = sizeof(T) < sizeof(int) ? sizeof(int) : sizeof(T);
        if constexpr (is_signed)
            x.as.i = static_cast<long long>(v);
        else
            x.as.u = static_cast<unsigned long long>(v);
    }
    test_t_shown_value(&x);
}

template <class T> void show(const T &v) {
    if constexpr (TEST_T_CLASS_OF_(T) < TEST_T_CLASS_RECORD_) {
        show_scalar(decayed(v));
    } else if constexpr (probe::string<T>(nullptr)) {
        test_t_shown_chars(v.data(), v.size());
    } else if constexpr (probe::streamable<T>(nullptr)) {
        any_stream stream{test_t_shown_stream()};
        stream << v;
    } else if constexpr (probe::range<T>(nullptr)) {
        int n = 0;
        test_t_shown_piece("{");
        for (auto i = v.begin(); i != v.end(); ++i, ++n) {
            if (n == 32) {
                test_t_shown_piece(", ...");
                break;
            }
            test_t_shown_piece(n == 0 ? " " : ", ");
            test_t_untagged::show(*i);
        }
        test_t_shown_piece(n == 0 ? "}" : " }");
    } else if constexpr (probe::pair<T>(nullptr)) {
        test_t_shown_piece("(");
        test_t_untagged::show(v.first);
        test_t_shown_piece(", ");
        test_t_untagged::show(v.second);
        test_t_shown_piece(")");
    } else {
        test_t_shown_bytes(&v, sizeof v);
    }
}

/* Beside a string, a character pointer shows as the text it compares as. */
template <class T> void show_beside_string(const T &v) {
    if constexpr (__is_same(decltype(decayed(v)), const char *const &) ||
                  __is_same(decltype(decayed(v)), const char *) ||
                  __is_same(decltype(decayed(v)), char *const &)) {
        const char *text = decayed(v);
        if (text == nullptr)
            test_t_shown_piece("NULL");
        else
            test_t_shown_chars(text, __builtin_strlen(text));
    } else {
        test_t_untagged::show(v);
    }
}

template <class A, class B>
void report(const char *file, int line, const char *func, const char *texts, int op, const A &a,
            const B &b) {
    if constexpr (probe::string<A>(nullptr) || probe::string<B>(nullptr)) {
        test_t_untagged::show_beside_string(a);
        test_t_shown_next();
        test_t_untagged::show_beside_string(b);
    } else {
        test_t_untagged::show(a);
        test_t_shown_next();
        test_t_untagged::show(b);
    }
    test_t_report_shown(file, line, func, texts, op);
}

} // namespace test_t_untagged

/* TYPE_STRING with a string object: the two texts compare by their bytes,
 * all of them, and then by their lengths ("a\0b"s and "a\0c"s differ); two
 * character pointers as the C checks compare them. */
#define TEST_T_TEXT_CHECK_(OP, TAG, T)                                                             \
    inline bool test_t_check_##OP##_##TAG(const test_t_operand::text &a,                           \
                                          const test_t_operand::text &b, const char *func) {       \
        char *pa = a, *pb = b;                                                                     \
        if ((a.size < 0 && b.size < 0) || pa == nullptr || pb == nullptr)                          \
            return test_t_check_##OP##_##TAG(pa, pb, func);                                        \
        return test_t_check_sized_texts(TEST_T_OP_##OP, pa, a.length(), pb, b.length(), func);     \
    }
TEST_T_OPERATIONS(TEST_T_TEXT_CHECK_, TYPE_STRING, test_t_text)
#undef TEST_T_TEXT_CHECK_
inline void test_t_report_comparison_TYPE_STRING(const char *file, int line, const char *func,
                                                 const char *text_a, const char *op,
                                                 const char *text_b, const test_t_operand::text &a,
                                                 const test_t_operand::text &b) {
    char *pa = a, *pb = b;
    if ((a.size < 0 && b.size < 0) || pa == nullptr || pb == nullptr)
        test_t_report_comparison_TYPE_STRING(file, line, func, text_a, op, text_b, pa, pb);
    else
        test_t_report_sized_texts(file, line, func, text_a, op, text_b, pa, a.length(), pb,
                                  b.length());
}

/* One name per tag, so that each operand costs few tokens to compile. */
#define TEST_T_DECLARE_OPERAND_(TAG, T)                                                            \
    typedef test_t_operand::operand<test_t_operand::TAG, T> test_t_operand_##TAG;
TEST_T_TAGS(TEST_T_DECLARE_OPERAND_)
#undef TEST_T_DECLARE_OPERAND_

/* A string local converts to the C API's char * by itself. */
#define TEST_T_VALUE_(TAG, name) name

#else

/* C: the tag's type is checked against the operand's class of type, then the
 * operand initialises the local as an assignment would (a string local keeps
 * the const of a `const char *`). */
#define TEST_T_DECLARE_TYPE_(TAG, T) typedef T test_t_type_##TAG;
TEST_T_TAGS(TEST_T_DECLARE_TYPE_)
#undef TEST_T_DECLARE_TYPE_
#define TEST_T_TAG_CLASS_(TAG) TEST_T_CLASS_((test_t_type_##TAG)0)
#define TEST_T_REQUIRE_(TAG, x)                                                                    \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) != TEST_T_CLASS_INTEGER_ ||                              \
                       TEST_T_CLASS_(x) != TEST_T_CLASS_FLOATING_,                                 \
                   #TAG " takes an integer, and this operand is floating");                        \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) == TEST_T_CLASS_POINTER_ ||                              \
                       TEST_T_CLASS_(x) != TEST_T_CLASS_POINTER_,                                  \
                   #TAG " takes a number, and this operand is a pointer");                         \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) == TEST_T_CLASS_POINTER_ ||                              \
                       TEST_T_CLASS_(x) == TEST_T_CLASS_POINTER_ ||                                \
                       TEST_T_CLASS_(x) == TEST_T_CLASS_FLOATING_ || TEST_T_IS_INTEGER_(x),        \
                   #TAG " takes a number, and this operand is neither an integer nor floating");   \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) != 5 || TEST_T_IS_TEXT_(x),                              \
                   #TAG " takes a character pointer (char *, const char *, unsigned char *, a "    \
                        "string literal or NULL), and this operand is none of them")
/* clang-format off */
#define TEST_T_LOCAL_TYPE_(TAG)                                                                    \
    __typeof__(_Generic((test_t_type_##TAG)0, test_t_text: (const char *)0,                        \
                        default: (test_t_type_##TAG)0))
#define TEST_T_IS_TEXT_(x)                                                                         \
    _Generic((x), char *: 1, const char *: 1, unsigned char *: 1, const unsigned char *: 1,        \
             void *: 1, default: 0)
/* A TYPE_STRING operand as a character pointer: the bytes of an unsigned
 * char buffer are text too. The other tags take their operands as they are. */
#define TEST_T_TAKE_(TAG, x) TEST_T_SECOND_(TEST_T_TAKES_##TAG, TEST_T_AS_IT_IS_, unused)(x)
#define TEST_T_TAKES_TYPE_STRING unused, TEST_T_AS_TEXT_
#define TEST_T_SECOND_(...) TEST_T_SECOND_OF_(__VA_ARGS__)
#define TEST_T_SECOND_OF_(first, second, ...) second
#define TEST_T_AS_IT_IS_(x) (x)
#define TEST_T_AS_TEXT_(x)                                                                         \
    _Generic((x), unsigned char *: (const char *)(x), const unsigned char *: (const char *)(x),   \
             default: (x))
/* clang-format on */

/* An operand of a check without a tag, as the library takes it: its kind,
 * chosen by its type, and its value. */
#define TEST_T_VALUE_MAKER_(name, T, kind, shown, size, field)                                     \
    static inline test_t_value test_t_##name##_value_(T v) {                                       \
        test_t_value x = {kind, shown, size, 0, {0}};                                              \
        x.field = v;                                                                               \
        return x;                                                                                  \
    }
TEST_T_VALUE_MAKER_(bool, _Bool, 'i', 'b', sizeof(int), as.i)
TEST_T_VALUE_MAKER_(char, int, 'i', 'c', sizeof(int), as.i)
TEST_T_VALUE_MAKER_(short, int, 'i', 'd', sizeof(int), as.i)
TEST_T_VALUE_MAKER_(int, int, 'i', 'd', sizeof(int), as.i)
TEST_T_VALUE_MAKER_(unsigned, unsigned, 'u', 'u', sizeof(unsigned), as.u)
TEST_T_VALUE_MAKER_(long, long, 'i', 'd', sizeof(long), as.i)
TEST_T_VALUE_MAKER_(unsigned_long, unsigned long, 'u', 'u', sizeof(long), as.u)
TEST_T_VALUE_MAKER_(long_long, long long, 'i', 'd', sizeof(long long), as.i)
TEST_T_VALUE_MAKER_(unsigned_long_long, unsigned long long, 'u', 'u', sizeof(long long), as.u)
TEST_T_VALUE_MAKER_(float, float, 'f', 'f', sizeof(float), f)
TEST_T_VALUE_MAKER_(double, double, 'f', 'f', sizeof(double), f)
TEST_T_VALUE_MAKER_(long_double, long double, 'f', 'f', sizeof(long double), f)
TEST_T_VALUE_MAKER_(text, const char *, 'p', 's', sizeof(void *), as.p)
TEST_T_VALUE_MAKER_(pointer, const volatile void *, 'p', 'p', sizeof(void *), as.p)
#undef TEST_T_VALUE_MAKER_
/* clang-format off */
#define TEST_T_VALUE_OF_(x)                                                                        \
    _Generic((x), _Bool: test_t_bool_value_, char: test_t_char_value_,                             \
             signed char: test_t_char_value_, unsigned char: test_t_char_value_,                   \
             short: test_t_short_value_, unsigned short: test_t_short_value_,                      \
             int: test_t_int_value_, unsigned: test_t_unsigned_value_, long: test_t_long_value_,   \
             unsigned long: test_t_unsigned_long_value_, long long: test_t_long_long_value_,       \
             unsigned long long: test_t_unsigned_long_long_value_, float: test_t_float_value_,     \
             double: test_t_double_value_, long double: test_t_long_double_value_,                 \
             char *: test_t_text_value_, const char *: test_t_text_value_,                         \
             default: __builtin_choose_expr(TEST_T_IS_INTEGER_(x), test_t_long_long_value_,        \
                                            test_t_pointer_value_))(x)
/* clang-format on */
#define TEST_T_SCALAR_(x)                                                                          \
    (TEST_T_IS_INTEGER_(x) || TEST_T_CLASS_(x) == TEST_T_CLASS_POINTER_ ||                         \
     TEST_T_CLASS_(x) == TEST_T_CLASS_FLOATING_)
/* A local as the C API takes it (a string's const dropped: nothing writes
 * through it). */
#define TEST_T_VALUE_(TAG, name) ((test_t_type_##TAG)(name))

#endif

/* ---- Expectations --------------------------------------------------------- */

/* Every expectation macro is one statement built on TEST_T_CHECK_: `prepare`
 * evaluates the operands, `passed` decides (and writes the pass line); a
 * failure writes its block and fail line, then does `on_failure` (a return
 * for the ASSERT_ forms, nothing for the EXPECT_ forms, which therefore work
 * in a function of any type). `message` (for the _MSG forms) is formatted
 * only then, before the block that shows it. */
#ifdef __cplusplus
/* A statement that an else cannot attach itself to, and that a C++ message
 * may follow (see test_t_message). */
#define TEST_T_CHECK_(prepare, passed, write_failure, on_failure)                                  \
    switch (int test_t_sink_ = 0)                                                                  \
    case 0:                                                                                        \
    default:                                                                                       \
        if (prepare; passed) {                                                                     \
        } else                                                                                     \
            on_failure(write_failure)
/* An EXPECT_ form's assignment is to the switch's own variable. */
#define TEST_T_GO_ON_(write_failure) (write_failure, test_t_sink_) = test_t_message_start
#define TEST_T_RETURN_(write_failure)                                                              \
    return test_t_assertion_end((write_failure, test_t_sink_)) = test_t_message_start
#define TEST_T_TWO_(TAG, a, b)                                                                     \
    test_t_operand_##TAG::local test_t_a_{test_t_operand_##TAG::take(a)}, test_t_b_ {              \
        test_t_operand_##TAG::take(b)                                                              \
    }
#define TEST_T_THREE_FLOATING_(TAG, a, b, c)                                                       \
    test_t_operand::floating_operand<test_t_operand_##TAG>::local test_t_a_{                       \
        test_t_operand_##TAG::take(a)},                                                            \
        test_t_b_{test_t_operand_##TAG::take(b)}, test_t_c_ {                                      \
        test_t_operand_##TAG::take(c)                                                              \
    }
#define TEST_T_ADDRESSES_(a, b)                                                                    \
    const volatile void *test_t_a_ = test_t_operand::address(a),                                   \
                        *test_t_b_ = test_t_operand::address(b)
/* Two operands of types of their own: each binds a reference in an if of
 * its own, the first one's if with an empty branch for its else. */
#define TEST_T_CHECK_PAIR_(a, b, passed, write_failure, on_failure)                                \
    switch (int test_t_sink_ = 0)                                                                  \
    case 0:                                                                                        \
    default:                                                                                       \
        if (const auto &test_t_a_ = (a); false) {                                                  \
        } else if (const auto &test_t_b_ = (b); passed) {                                          \
        } else                                                                                     \
            on_failure(write_failure)
#define TEST_T_UNTAGGED_(OP, texts, a, b, on_failure, message)                                     \
    TEST_T_CHECK_PAIR_(                                                                            \
        a, b,                                                                                      \
        test_t_check_true(test_t_untagged::holds<TEST_T_OP_##OP>(test_t_a_, test_t_b_), __func__), \
        (message, test_t_untagged::report(__FILE__, __LINE__, __func__, texts, TEST_T_OP_##OP,     \
                                          test_t_a_, test_t_b_)),                                  \
        on_failure)
#else
#define TEST_T_CHECK_(prepare, passed, write_failure, on_failure)                                  \
    do {                                                                                           \
        prepare;                                                                                   \
        if (!(passed)) {                                                                           \
            write_failure;                                                                         \
            on_failure;                                                                            \
        }                                                                                          \
    } while (0)
#define TEST_T_GO_ON_ (void)0
#define TEST_T_RETURN_ return
#define TEST_T_TWO_(TAG, a, b)                                                                     \
    TEST_T_REQUIRE_(TAG, a);                                                                       \
    TEST_T_REQUIRE_(TAG, b);                                                                       \
    TEST_T_LOCAL_TYPE_(TAG) test_t_a_ = TEST_T_TAKE_(TAG, a), test_t_b_ = TEST_T_TAKE_(TAG, b)
#define TEST_T_THREE_FLOATING_(TAG, a, b, c)                                                       \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) == TEST_T_CLASS_FLOATING_,                               \
                   "EXPECT_NEAR and ASSERT_NEAR take TYPE_FLOAT, TYPE_DOUBLE or TYPE_L_DOUBLE");   \
    TEST_T_REQUIRE_(TAG, a);                                                                       \
    TEST_T_REQUIRE_(TAG, b);                                                                       \
    TEST_T_REQUIRE_(TAG, c);                                                                       \
    TEST_T_LOCAL_TYPE_(TAG) test_t_a_ = (a), test_t_b_ = (b), test_t_c_ = (c)
#define TEST_T_ADDRESSES_(a, b)                                                                    \
    _Static_assert(TEST_T_CLASS_(a) == TEST_T_CLASS_POINTER_ &&                                    \
                       TEST_T_CLASS_(b) == TEST_T_CLASS_POINTER_,                                  \
                   "the pointer checks take pointers (or NULL)");                                  \
    const volatile void *test_t_a_ = (a), *test_t_b_ = (b)
#define TEST_T_UNTAGGED_TWO_(a, b)                                                                 \
    _Static_assert(TEST_T_SCALAR_(a) && TEST_T_SCALAR_(b),                                         \
                   "a check without a tag takes numbers, characters, booleans and pointers");      \
    _Static_assert((TEST_T_CLASS_(a) == TEST_T_CLASS_POINTER_) ==                                  \
                       (TEST_T_CLASS_(b) == TEST_T_CLASS_POINTER_),                                \
                   "a check without a tag compares a pointer with a pointer (NULL for none), a "   \
                   "number with a number");                                                        \
    test_t_value test_t_a_ = TEST_T_VALUE_OF_(a), test_t_b_ = TEST_T_VALUE_OF_(b)
#define TEST_T_UNTAGGED_(OP, texts, a, b, on_failure, message)                                     \
    TEST_T_CHECK_(TEST_T_UNTAGGED_TWO_(a, b),                                                      \
                  test_t_check_values(TEST_T_OP_##OP, &test_t_a_, &test_t_b_, __func__),           \
                  (message, test_t_report_values(__FILE__, __LINE__, __func__, texts,              \
                                                 TEST_T_OP_##OP, &test_t_a_, &test_t_b_)),         \
                  on_failure)
#endif
#define TEST_T_NO_MESSAGE_ (void)0

/* The texts of the arguments are taken in the macros that the test author
 * writes, before any argument is expanded: a macro argument shows as
 * written. */
#define TEST_T_CONDITION_(truth, text, cond, on_failure, message)                                  \
    TEST_T_CHECK_(bool test_t_passed_ = test_t_check_##truth((cond) ? true : false, __func__),     \
                  test_t_passed_,                                                                  \
                  (message, test_t_report_condition(__FILE__, __LINE__, __func__, text,            \
                                                    TEST_T_ACTUAL_##truth##_)),                    \
                  on_failure)
#define TEST_T_ACTUAL_true_ false
#define TEST_T_ACTUAL_false_ true

#define TEST_T_COMPARE_(OP, op_text, TAG, text_a, text_b, a, b, on_failure, message)               \
    TEST_T_CHECK_(TEST_T_TWO_(TAG, a, b),                                                          \
                  test_t_check_##OP##_##TAG(TEST_T_VALUE_(TAG, test_t_a_),                         \
                                            TEST_T_VALUE_(TAG, test_t_b_), __func__),              \
                  (message, test_t_report_comparison_##TAG(                                        \
                                __FILE__, __LINE__, __func__, text_a, op_text, text_b,             \
                                TEST_T_VALUE_(TAG, test_t_a_), TEST_T_VALUE_(TAG, test_t_b_))),    \
                  on_failure)

#define TEST_T_NEAR_(TAG, text_a, text_b, text_error, a, b, abs_error, on_failure, message)        \
    TEST_T_CHECK_(                                                                                 \
        TEST_T_THREE_FLOATING_(TAG, a, b, abs_error),                                              \
        test_t_check_near_##TAG(test_t_a_, test_t_b_, test_t_c_, __func__),                        \
        (message, test_t_report_near_##TAG(__FILE__, __LINE__, __func__, text_a, text_b,           \
                                           text_error, test_t_a_, test_t_b_, test_t_c_)),          \
        on_failure)

/* EXPECT_FLOAT_EQ and EXPECT_DOUBLE_EQ: within 4 units in the last place. */
#define TEST_T_ULPS_(TAG, text_a, text_b, a, b, on_failure, message)                               \
    TEST_T_CHECK_(TEST_T_TWO_(TAG, a, b), test_t_check_ulps_##TAG(test_t_a_, test_t_b_, __func__), \
                  (message, test_t_report_ulps_##TAG(__FILE__, __LINE__, __func__, text_a, text_b, \
                                                     test_t_a_, test_t_b_)),                       \
                  on_failure)

/* The pointer checks; EXPECT_NULL(p) reads as EXPECT_PTR_EQ(p, NULL). */
#define TEST_T_POINTERS_(equal, op_text, text_a, text_b, a, b, on_failure, message)                \
    TEST_T_CHECK_(TEST_T_ADDRESSES_(a, b),                                                         \
                  test_t_check_true((test_t_a_ == test_t_b_) == equal, __func__),                  \
                  (message, test_t_report_pointers(__FILE__, __LINE__, __func__, text_a, op_text,  \
                                                   text_b, test_t_a_, test_t_b_)),                 \
                  on_failure)

/* A _MSG message comes before any C++ `<<` pieces that follow the check. */
#define TEST_T_MESSAGE_(...) test_t_message_first(__VA_ARGS__)

/* The comparisons and EXPECT_NEAR with a tag, (TAG, a, b) and (TAG, a, b,
 * abs_error), or without one, (a, b) and (a, b, abs_error): told apart by
 * the count of their arguments. The texts of all of the arguments are taken
 * at once, as written (a macro argument expanded on the way would show
 * expanded), and split when a block shows them. */
#define TEST_T_TAGGED_OR_NOT_(...)                                                                 \
    TEST_T_FOURTH_(__VA_ARGS__, TEST_T_COMPARE_TAGGED_, TEST_T_COMPARE_UNTAGGED_, unused)
#define TEST_T_FOURTH_(first, second, third, which, ...) which
#define TEST_T_COMPARE_TAGGED_(OP, op_text, texts, on_failure, TAG, a, b)                          \
    TEST_T_COMPARE_(OP, op_text, TAG, test_t_operand_text(texts, 2),                               \
                    test_t_operand_text(texts, 3), a, b, on_failure, TEST_T_NO_MESSAGE_)
#define TEST_T_COMPARE_UNTAGGED_(OP, op_text, texts, on_failure, a, b)                             \
    TEST_T_UNTAGGED_(OP, texts, a, b, on_failure, TEST_T_NO_MESSAGE_)

#define TEST_T_NEAR_TAGGED_OR_NOT_(...)                                                            \
    TEST_T_FIFTH_(__VA_ARGS__, TEST_T_NEAR_TAGGED_, TEST_T_NEAR_UNTAGGED_, unused)
#define TEST_T_FIFTH_(first, second, third, fourth, which, ...) which
#define TEST_T_NEAR_TAGGED_(texts, on_failure, TAG, a, b, abs_error)                               \
    TEST_T_NEAR_(TAG, test_t_operand_text(texts, 2), test_t_operand_text(texts, 3),                \
                 test_t_operand_text(texts, 4), a, b, abs_error, on_failure, TEST_T_NO_MESSAGE_)
/* Without a tag, as doubles: |a - b| <= abs_error, or a and b equal. */
#define TEST_T_NEAR_UNTAGGED_(texts, on_failure, a, b, abs_error)                                  \
    TEST_T_CHECK_(                                                                                 \
        TEST_T_DOUBLES_(a, b, abs_error),                                                          \
        test_t_check_near_TYPE_DOUBLE(test_t_a_, test_t_b_, test_t_c_, __func__),                  \
        (TEST_T_NO_MESSAGE_, test_t_report_near_TYPE_DOUBLE(                                       \
                                 __FILE__, __LINE__, __func__, test_t_operand_text(texts, 1),      \
                                 test_t_operand_text(texts, 2), test_t_operand_text(texts, 3),     \
                                 test_t_a_, test_t_b_, test_t_c_)),                                \
        on_failure)
#define TEST_T_DOUBLES_(a, b, c) double test_t_a_ = (a), test_t_b_ = (b), test_t_c_ = (c)

/* EXPECT_STREQ and its kin: C strings, `how` as test_t_check_strings takes it. */
#define TEST_T_STRINGS_(how, texts, a, b, on_failure)                                              \
    TEST_T_CHECK_(                                                                                 \
        TEST_T_C_STRINGS_(how, a, b), TEST_T_C_STRINGS_PASSED_(how),                               \
        (TEST_T_NO_MESSAGE_, test_t_report_strings(__FILE__, __LINE__, __func__, texts, how,       \
                                                   TEST_T_C_STRING_A_, TEST_T_C_STRING_B_)),       \
        on_failure)
#ifdef __cplusplus
/* The texts are compared where the operands stand, and copied when the check
 * failed: an operand may point into a temporary (s.c_str()) that is gone by
 * the time the block is written. */
#define TEST_T_C_STRINGS_(how, a, b)                                                               \
    test_t_operand::strings test_t_s_ {                                                            \
        how, (a), (b), __func__                                                                    \
    }
#define TEST_T_C_STRINGS_PASSED_(how) test_t_s_.passed
#define TEST_T_C_STRING_A_ test_t_s_.a
#define TEST_T_C_STRING_B_ test_t_s_.b
#else
#define TEST_T_C_STRINGS_(how, a, b)                                                               \
    const char *test_t_a_ = TEST_T_AS_TEXT_(a), *test_t_b_ = TEST_T_AS_TEXT_(b)
#define TEST_T_C_STRINGS_PASSED_(how) test_t_check_strings(how, test_t_a_, test_t_b_, __func__)
#define TEST_T_C_STRING_A_ test_t_a_
#define TEST_T_C_STRING_B_ test_t_b_
#endif

/* clang-format off */
#define EXPECT_TRUE(cond) TEST_T_CONDITION_(true, #cond, cond, TEST_T_GO_ON_, TEST_T_NO_MESSAGE_)
#define ASSERT_TRUE(cond) TEST_T_CONDITION_(true, #cond, cond, TEST_T_RETURN_, TEST_T_NO_MESSAGE_)
#define EXPECT_FALSE(cond) TEST_T_CONDITION_(false, #cond, cond, TEST_T_GO_ON_, TEST_T_NO_MESSAGE_)
#define ASSERT_FALSE(cond) TEST_T_CONDITION_(false, #cond, cond, TEST_T_RETURN_, TEST_T_NO_MESSAGE_)
#define EXPECT_TRUE_MSG(cond, ...) TEST_T_CONDITION_(true, #cond, cond, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_TRUE_MSG(cond, ...) TEST_T_CONDITION_(true, #cond, cond, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_FALSE_MSG(cond, ...) TEST_T_CONDITION_(false, #cond, cond, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_FALSE_MSG(cond, ...) TEST_T_CONDITION_(false, #cond, cond, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))

#define EXPECT_EQ(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(EQ, "==", #__VA_ARGS__, TEST_T_GO_ON_, __VA_ARGS__)
#define EXPECT_NE(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(NE, "!=", #__VA_ARGS__, TEST_T_GO_ON_, __VA_ARGS__)
#define EXPECT_LT(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(LT, "<", #__VA_ARGS__, TEST_T_GO_ON_, __VA_ARGS__)
#define EXPECT_GT(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(GT, ">", #__VA_ARGS__, TEST_T_GO_ON_, __VA_ARGS__)
#define EXPECT_LE(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(LE, "<=", #__VA_ARGS__, TEST_T_GO_ON_, __VA_ARGS__)
#define EXPECT_GE(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(GE, ">=", #__VA_ARGS__, TEST_T_GO_ON_, __VA_ARGS__)
#define ASSERT_EQ(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(EQ, "==", #__VA_ARGS__, TEST_T_RETURN_, __VA_ARGS__)
#define ASSERT_NE(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(NE, "!=", #__VA_ARGS__, TEST_T_RETURN_, __VA_ARGS__)
#define ASSERT_LT(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(LT, "<", #__VA_ARGS__, TEST_T_RETURN_, __VA_ARGS__)
#define ASSERT_GT(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(GT, ">", #__VA_ARGS__, TEST_T_RETURN_, __VA_ARGS__)
#define ASSERT_LE(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(LE, "<=", #__VA_ARGS__, TEST_T_RETURN_, __VA_ARGS__)
#define ASSERT_GE(...) TEST_T_TAGGED_OR_NOT_(__VA_ARGS__)(GE, ">=", #__VA_ARGS__, TEST_T_RETURN_, __VA_ARGS__)
#define EXPECT_EQ_MSG(TAG, a, b, ...) TEST_T_COMPARE_(EQ, "==", TAG, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_NE_MSG(TAG, a, b, ...) TEST_T_COMPARE_(NE, "!=", TAG, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_LT_MSG(TAG, a, b, ...) TEST_T_COMPARE_(LT, "<", TAG, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_GT_MSG(TAG, a, b, ...) TEST_T_COMPARE_(GT, ">", TAG, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_LE_MSG(TAG, a, b, ...) TEST_T_COMPARE_(LE, "<=", TAG, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_GE_MSG(TAG, a, b, ...) TEST_T_COMPARE_(GE, ">=", TAG, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_EQ_MSG(TAG, a, b, ...) TEST_T_COMPARE_(EQ, "==", TAG, #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_NE_MSG(TAG, a, b, ...) TEST_T_COMPARE_(NE, "!=", TAG, #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_LT_MSG(TAG, a, b, ...) TEST_T_COMPARE_(LT, "<", TAG, #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_GT_MSG(TAG, a, b, ...) TEST_T_COMPARE_(GT, ">", TAG, #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_LE_MSG(TAG, a, b, ...) TEST_T_COMPARE_(LE, "<=", TAG, #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_GE_MSG(TAG, a, b, ...) TEST_T_COMPARE_(GE, ">=", TAG, #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))

#define EXPECT_NEAR(...) TEST_T_NEAR_TAGGED_OR_NOT_(__VA_ARGS__)(#__VA_ARGS__, TEST_T_GO_ON_, __VA_ARGS__)
#define ASSERT_NEAR(...) TEST_T_NEAR_TAGGED_OR_NOT_(__VA_ARGS__)(#__VA_ARGS__, TEST_T_RETURN_, __VA_ARGS__)
#define EXPECT_NEAR_MSG(TAG, a, b, abs_error, ...) TEST_T_NEAR_(TAG, #a, #b, #abs_error, a, b, abs_error, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_NEAR_MSG(TAG, a, b, abs_error, ...) TEST_T_NEAR_(TAG, #a, #b, #abs_error, a, b, abs_error, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))

#define EXPECT_FLOAT_EQ(a, b) TEST_T_ULPS_(TYPE_FLOAT, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_NO_MESSAGE_)
#define ASSERT_FLOAT_EQ(a, b) TEST_T_ULPS_(TYPE_FLOAT, #a, #b, a, b, TEST_T_RETURN_, TEST_T_NO_MESSAGE_)
#define EXPECT_DOUBLE_EQ(a, b) TEST_T_ULPS_(TYPE_DOUBLE, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_NO_MESSAGE_)
#define ASSERT_DOUBLE_EQ(a, b) TEST_T_ULPS_(TYPE_DOUBLE, #a, #b, a, b, TEST_T_RETURN_, TEST_T_NO_MESSAGE_)
#define EXPECT_FLOAT_EQ_MSG(a, b, ...) TEST_T_ULPS_(TYPE_FLOAT, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_FLOAT_EQ_MSG(a, b, ...) TEST_T_ULPS_(TYPE_FLOAT, #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_DOUBLE_EQ_MSG(a, b, ...) TEST_T_ULPS_(TYPE_DOUBLE, #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_DOUBLE_EQ_MSG(a, b, ...) TEST_T_ULPS_(TYPE_DOUBLE, #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))

#define EXPECT_STREQ(a, b) TEST_T_STRINGS_(0, #a ", " #b, a, b, TEST_T_GO_ON_)
#define ASSERT_STREQ(a, b) TEST_T_STRINGS_(0, #a ", " #b, a, b, TEST_T_RETURN_)
#define EXPECT_STRNE(a, b) TEST_T_STRINGS_(1, #a ", " #b, a, b, TEST_T_GO_ON_)
#define ASSERT_STRNE(a, b) TEST_T_STRINGS_(1, #a ", " #b, a, b, TEST_T_RETURN_)
#define EXPECT_STRCASEEQ(a, b) TEST_T_STRINGS_(2, #a ", " #b, a, b, TEST_T_GO_ON_)
#define ASSERT_STRCASEEQ(a, b) TEST_T_STRINGS_(2, #a ", " #b, a, b, TEST_T_RETURN_)
#define EXPECT_STRCASENE(a, b) TEST_T_STRINGS_(3, #a ", " #b, a, b, TEST_T_GO_ON_)
#define ASSERT_STRCASENE(a, b) TEST_T_STRINGS_(3, #a ", " #b, a, b, TEST_T_RETURN_)

#define EXPECT_NULL(p) TEST_T_POINTERS_(1, "==", #p, "NULL", p, NULL, TEST_T_GO_ON_, TEST_T_NO_MESSAGE_)
#define ASSERT_NULL(p) TEST_T_POINTERS_(1, "==", #p, "NULL", p, NULL, TEST_T_RETURN_, TEST_T_NO_MESSAGE_)
#define EXPECT_NOT_NULL(p) TEST_T_POINTERS_(0, "!=", #p, "NULL", p, NULL, TEST_T_GO_ON_, TEST_T_NO_MESSAGE_)
#define ASSERT_NOT_NULL(p) TEST_T_POINTERS_(0, "!=", #p, "NULL", p, NULL, TEST_T_RETURN_, TEST_T_NO_MESSAGE_)
#define EXPECT_PTR_EQ(a, b) TEST_T_POINTERS_(1, "==", #a, #b, a, b, TEST_T_GO_ON_, TEST_T_NO_MESSAGE_)
#define ASSERT_PTR_EQ(a, b) TEST_T_POINTERS_(1, "==", #a, #b, a, b, TEST_T_RETURN_, TEST_T_NO_MESSAGE_)
#define EXPECT_PTR_NE(a, b) TEST_T_POINTERS_(0, "!=", #a, #b, a, b, TEST_T_GO_ON_, TEST_T_NO_MESSAGE_)
#define ASSERT_PTR_NE(a, b) TEST_T_POINTERS_(0, "!=", #a, #b, a, b, TEST_T_RETURN_, TEST_T_NO_MESSAGE_)
#define EXPECT_NULL_MSG(p, ...) TEST_T_POINTERS_(1, "==", #p, "NULL", p, NULL, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_NULL_MSG(p, ...) TEST_T_POINTERS_(1, "==", #p, "NULL", p, NULL, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_NOT_NULL_MSG(p, ...) TEST_T_POINTERS_(0, "!=", #p, "NULL", p, NULL, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_NOT_NULL_MSG(p, ...) TEST_T_POINTERS_(0, "!=", #p, "NULL", p, NULL, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_PTR_EQ_MSG(a, b, ...) TEST_T_POINTERS_(1, "==", #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_PTR_EQ_MSG(a, b, ...) TEST_T_POINTERS_(1, "==", #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
#define EXPECT_PTR_NE_MSG(a, b, ...) TEST_T_POINTERS_(0, "!=", #a, #b, a, b, TEST_T_GO_ON_, TEST_T_MESSAGE_(__VA_ARGS__))
#define ASSERT_PTR_NE_MSG(a, b, ...) TEST_T_POINTERS_(0, "!=", #a, #b, a, b, TEST_T_RETURN_, TEST_T_MESSAGE_(__VA_ARGS__))
/* clang-format on */

/* TEST_INFO(format, ...): a line of context, formatted here, that every
 * failure block shows until the end of the enclosing scope. Its variable is
 * named after the line (one TEST_INFO a line), which leaves __COUNTER__, and
 * so the names of the tests that follow, alone. The cleanup runs when the
 * scope ends, in C++ also when an exception leaves it. */
#define TEST_INFO(...) TEST_T_INFO_NAMED_(__LINE__, __VA_ARGS__)
#define TEST_T_INFO_NAMED_(n, ...) TEST_T_INFO_AS_(n, __VA_ARGS__)
#define TEST_T_INFO_AS_(n, ...)                                                                    \
    __attribute__((cleanup(test_t_info_pop), unused)) unsigned test_t_info_##n =                   \
        test_t_info_push(__VA_ARGS__)

/* SKIP(message) or SKIP(format, ...). A lone message is a string literal,
 * written as it stands (a % in it is a %); with arguments,
 * it is a format for them. A skipped test stops where it is skipped; the
 * skip counts as neither a pass nor a failure. */
#define SKIP(...)                                                                                  \
    TEST_T_SEVENTEENTH_(__VA_ARGS__, TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_,                     \
                        TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_,             \
                        TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_,             \
                        TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_,             \
                        TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_, TEST_T_SKIP_FORMAT_,             \
                        TEST_T_SKIP_FORMAT_, TEST_T_SKIP_LITERAL_, unused)                         \
    (__VA_ARGS__)
#define TEST_T_SEVENTEENTH_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, \
                            which, ...)                                                            \
    which
#define TEST_T_SKIP_LITERAL_(message)                                                              \
    do {                                                                                           \
        test_t_skip(__FILE__, __LINE__, __func__, "" message);                                     \
        return;                                                                                    \
    } while (0)
#define TEST_T_SKIP_FORMAT_(...)                                                                   \
    do {                                                                                           \
        test_t_report_skip_format(__FILE__, __LINE__, __func__, __VA_ARGS__);                      \
        return;                                                                                    \
    } while (0)

/* ---- Death tests ---------------------------------------------------------- */

/* EXPECT_EXIT(statement, status) and EXPECT_SIGNAL(statement, signal), with
 * an optional third argument, an extended regular expression that the
 * child's standard error must contain (`EXPECT_EXIT(exit(3), 3, "bye")`).
 * The statement runs in a child forked from the test, whose standard output
 * is dropped; the check holds when the child exits with the status (dies of
 * the signal) without the statement returning. The ASSERT_ forms end the
 * test when it fails. In C++, `status` may also be a function (or a lambda
 * without capture) taking the child's wait status and returning whether it
 * is the expected end. */
#define EXPECT_EXIT(statement, ...)                                                                \
    TEST_T_DEATH_(#statement, statement, TEST_T_DEATH_EXPECTED_(EXIT, __VA_ARGS__), TEST_T_GO_ON_)
#define ASSERT_EXIT(statement, ...)                                                                \
    TEST_T_DEATH_(#statement, statement, TEST_T_DEATH_EXPECTED_(EXIT, __VA_ARGS__), TEST_T_RETURN_)
#define EXPECT_SIGNAL(statement, ...)                                                              \
    TEST_T_DEATH_(#statement, statement, TEST_T_DEATH_EXPECTED_(SIGNAL, __VA_ARGS__), TEST_T_GO_ON_)
#define ASSERT_SIGNAL(statement, ...)                                                              \
    TEST_T_DEATH_(#statement, statement, TEST_T_DEATH_EXPECTED_(SIGNAL, __VA_ARGS__),              \
                  TEST_T_RETURN_)

/* The expectation, with or without the regular expression. */
#define TEST_T_DEATH_EXPECTED_(kind, ...)                                                          \
    TEST_T_DEATH_PICK_(__VA_ARGS__, TEST_T_DEATH_WITH_REGEX_, TEST_T_DEATH_WITHOUT_REGEX_, unused) \
    (kind, __VA_ARGS__)
#define TEST_T_DEATH_PICK_(first, second, which, ...) which
#define TEST_T_DEATH_WITHOUT_REGEX_(kind, value)                                                   \
    TEST_T_DEATH_WITH_REGEX_(kind, value, (const char *)0)

/* The child runs the statement in a scope of its own; however it leaves it
 * (its end, a return, a break) the child ends there and says so. */
#ifdef __cplusplus
#define TEST_T_DEATH_WITH_REGEX_(kind, value, regex)                                               \
    test_t_death_expect::expecting::end(TEST_T_DEATH_##kind, value, regex)
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#define TEST_T_DEATH_CHILD_(statement)                                                             \
    try {                                                                                          \
        statement;                                                                                 \
    } catch (...) {                                                                                \
        test_t_death_returned(&test_t_death_, 't');                                                \
    }
#else
#define TEST_T_DEATH_CHILD_(statement) statement;
#endif
#define TEST_T_DEATH_(text, statement, expected, on_failure)                                       \
    switch (int test_t_sink_ = 0)                                                                  \
    case 0:                                                                                        \
    default:                                                                                       \
        if (test_t_death test_t_death_ = expected; test_t_death_fork(&test_t_death_)) {            \
            __attribute__((cleanup(test_t_death_left), unused)) test_t_death *test_t_child_ =      \
                &test_t_death_;                                                                    \
            TEST_T_DEATH_CHILD_(statement)                                                         \
        } else if (test_t_check_death(&test_t_death_, __func__)) {                                 \
        } else                                                                                     \
            on_failure(test_t_report_death(__FILE__, __LINE__, __func__, text, &test_t_death_))

namespace test_t_death_expect {

template <class E> constexpr bool names_its_end(...) {
    return false;
}
template <class E> constexpr auto names_its_end(int) -> decltype(void(E::test_t_end_kind), true) {
    return true;
}

struct expecting {
    /* The regular expression: a character pointer, or a string whose text
     * is copied (a temporary one would be gone before the child ends). */
    static void set_regex(test_t_death &death, const char *regex) { death.regex = regex; }
    template <class S> static void set_regex(test_t_death &death, const S &regex) {
        death.regex_copy = test_t_copy_text(regex.data(), regex.size());
        death.regex = death.regex_copy;
    }

    /* The expected end: a status or a signal number, a class that says
     * which end it expects (test_t_end_kind and test_t_end_value, as
     * testing::ExitedWithCode has them), or a function of the wait status. */
    template <class E, class R>
    static test_t_death end(test_t_death_kind kind, const E &expected_end, const R &regex) {
        test_t_death death{};
        if constexpr (TEST_T_IS_INTEGER_(expected_end)) {
            death.expected = kind;
            death.value = static_cast<int>(expected_end);
        } else if constexpr (names_its_end<E>(0)) {
            death.expected = E::test_t_end_kind;
            death.value = expected_end.test_t_end_value;
        } else {
            death.expected = TEST_T_DEATH_PREDICATE;
            bool (*predicate)(int) = expected_end;
            death.predicate = predicate;
        }
        set_regex(death, regex);
        return death;
    }
};

} // namespace test_t_death_expect

#else
#define TEST_T_DEATH_WITH_REGEX_(kind, value, regex)                                               \
    (test_t_death) {                                                                               \
        TEST_T_DEATH_##kind, (value), NULL, (regex), NULL, 0, 0, 0, 0, 0, 0, NULL                  \
    }
#define TEST_T_DEATH_(text, statement, expected, on_failure)                                       \
    do {                                                                                           \
        test_t_death test_t_death_ = expected;                                                     \
        if (test_t_death_fork(&test_t_death_)) {                                                   \
            __attribute__((cleanup(test_t_death_left), unused)) test_t_death *test_t_child_ =      \
                &test_t_death_;                                                                    \
            statement;                                                                             \
        } else if (!test_t_check_death(&test_t_death_, __func__)) {                                \
            test_t_report_death(__FILE__, __LINE__, __func__, text, &test_t_death_);               \
            on_failure;                                                                            \
        }                                                                                          \
    } while (0)
#endif

#endif
