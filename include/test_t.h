/* test_t: define test cases with TEST, check values with the EXPECT_ and
 * ASSERT_ macros, and hand the command line to run_all_tests_args. */
#ifndef TEST_T_H
#define TEST_T_H

#include "test_t_core.h"

/* ---- Defining tests ------------------------------------------------------- */

#ifdef __cplusplus
#define TEST_T_C_LINKAGE_ extern "C"
#else
#define TEST_T_C_LINKAGE_
#endif

/* How many tests this file has registered so far: the next one's number. */
static unsigned test_t_tests_in_this_file_ __attribute__((unused));

/* __COUNTER__ only makes the names unique; the number of a test is counted
 * when it registers (test_t_register_test), so that other users of
 * __COUNTER__ leave the numbering alone. The four underscores before the
 * counter keep the registration names apart as they keep the test names
 * apart (append_test_x12 would be both TEST(x1) as 2 and TEST(x) as 12). */
#define TEST(name) TEST_T_DEFINE_(name, __COUNTER__)
#define TEST_T_DEFINE_(name, n) TEST_T_DEFINE_NUMBERED_(name, n)
#define TEST_T_DEFINE_NUMBERED_(name, n)                                                           \
    TEST_T_REGISTERED_(TEST_##name##____##n, append_test_##name##____##n,                          \
                       "TEST(" #name "): test N\302\260 " #n "|", n)
#define TEST_T_REGISTERED_(function, registration, description, n)                                 \
    TEST_T_C_LINKAGE_ void function(void);                                                         \
    TEST_T_C_LINKAGE_ __attribute__((constructor)) void registration(void);                        \
    TEST_T_C_LINKAGE_ __attribute__((constructor)) void registration(void) {                       \
        test_t_register_test(function, description, n, &test_t_tests_in_this_file_);               \
    }                                                                                              \
    TEST_T_C_LINKAGE_ void function(void)

#define TEST_STREAM test_t_stream()

/* ---- Operands ------------------------------------------------------------- */

/* Every operand of a comparison is evaluated once, into a local of its tag's
 * type; that local is what is compared and what the failure block shows.
 * test_t_type_<TAG> is the element type of each tag. */
#define TEST_T_DECLARE_TYPE_(TAG, T) typedef T test_t_type_##TAG;
TEST_T_TAGS(TEST_T_DECLARE_TYPE_)
#undef TEST_T_DECLARE_TYPE_

#ifdef __cplusplus

/* C++: the tag's operand class takes the operand by overload and template;
 * its checks say which tag refused which type. No standard header is needed:
 * the few traits are here. */
namespace test_t_operand {

#define TEST_T_DECLARE_TAG_(TAG, T)                                                                \
    struct TAG {                                                                                   \
        typedef T type;                                                                            \
    };
TEST_T_TAGS(TEST_T_DECLARE_TAG_)
#undef TEST_T_DECLARE_TAG_

enum kind { integer, floating, pointer, other };

/* The kind of a type without its reference: a class or union is none of the
 * three, an enumeration an integer, a pointer or array a pointer, and an
 * arithmetic type an integer when it cannot hold 1.5. */
template <class U, bool = __is_class(U) || __is_union(U) || __is_enum(U)> struct kind_of {
    static constexpr kind value = __is_enum(U) ? integer : other;
};
template <class U> struct kind_of<U, false> {
    static constexpr kind value = U(1.5) == U(1) ? integer : floating;
};
template <class U> struct kind_of<U *, false> { static constexpr kind value = pointer; };
template <class U> struct kind_of<U *const, false> { static constexpr kind value = pointer; };
template <class U, size_t N> struct kind_of<U[N], false> { static constexpr kind value = pointer; };
template <class U, size_t N> struct kind_of<const U[N], false> {
    static constexpr kind value = pointer;
};
template <> struct kind_of<decltype(nullptr), false> { static constexpr kind value = pointer; };
template <> struct kind_of<const decltype(nullptr), false> {
    static constexpr kind value = pointer;
};

template <class U> struct without_reference { typedef U type; };
template <class U> struct without_reference<U &> { typedef U type; };
template <class U> struct without_reference<U &&> { typedef U type; };
template <class U> struct is_lvalue_reference { static constexpr bool value = false; };
template <class U> struct is_lvalue_reference<U &> { static constexpr bool value = true; };
template <bool, class T = void> struct only_if {};
template <class T> struct only_if<true, T> { typedef T type; };
template <class U> U &&declared() noexcept;
template <class...> struct to_void { typedef void type; };

/* Members that make a class a string: c_str(), or data() with size(). */
template <class S, class = void> struct has_c_str { static constexpr bool value = false; };
template <class S>
struct has_c_str<S, typename to_void<decltype(declared<const S &>().c_str())>::type> {
    static constexpr bool value = true;
};
template <class S, class = void> struct has_data_and_size { static constexpr bool value = false; };
template <class S>
struct has_data_and_size<S, typename to_void<decltype(declared<const S &>().data()),
                                             decltype(declared<const S &>().size())>::type> {
    static constexpr bool value = true;
};

/* A TYPE_STRING operand: the text of a character pointer or of a string
 * object that outlives the expectation as it is, a copy of any other. */
class text {
  public:
    explicit text(const char *p) : text_(p) {}
    text(const char *data, size_t size) : owned_(test_t_copy_text(data, size)), text_(owned_) {}
    text(const text &) = delete;
    text &operator=(const text &) = delete;
    ~text() {
        if (owned_ != nullptr)
            test_t_free_text(owned_);
    }
    /* The expectation functions take the C API's char *; none writes through it. */
    operator char *() const { return const_cast<char *>(text_); }

  private:
    char *owned_ = nullptr;
    const char *text_;
};

/* The numeric tags. An integer operand of a wider type than the tag's (past
 * int, so that the integer promotions pass) goes through the braces of the
 * local unconverted, where the language refuses a narrowing value that is not
 * a constant that fits. */
template <class Tag, class T = typename Tag::type> struct operand {
    typedef T local;
    template <class U> static constexpr auto take(U &&value) {
        constexpr kind tag = kind_of<T>::value;
        constexpr kind given = kind_of<typename without_reference<U>::type>::value;
        static_assert(given != pointer, "a numeric tag takes no pointer");
        static_assert(tag == floating || given != floating,
                      "an integer tag takes no floating value");
        if constexpr (tag == integer && given == integer && sizeof(U) > sizeof(T) &&
                      sizeof(U) > sizeof(int))
            return static_cast<U &&>(value);
        else
            return static_cast<T>(value);
    }
};

/* TYPE_STRING: a character pointer (a string literal, an array, a null
 * pointer constant) or a class with c_str(), or data() and size(). */
template <class Tag> struct operand<Tag, test_t_text> {
    typedef text local;
    static text take(const char *p) { return text(p); }
    template <class S,
              class = typename only_if<__is_class(typename without_reference<S>::type)>::type>
    static text take(S &&s) {
        typedef typename without_reference<S>::type string;
        static_assert(has_c_str<string>::value || has_data_and_size<string>::value,
                      "TYPE_STRING takes a character pointer or a string with c_str(), or "
                      "data() and size()");
        if constexpr (has_c_str<string>::value) {
            if constexpr (is_lvalue_reference<S>::value)
                return text(s.c_str());
            else
                return text(s.c_str(), __builtin_strlen(s.c_str()));
        } else {
            return text(s.data(), s.size());
        }
    }
};

} // namespace test_t_operand

/* One name per tag, so that each operand costs few tokens to compile. */
#define TEST_T_DECLARE_OPERAND_(TAG, T)                                                            \
    typedef test_t_operand::operand<test_t_operand::TAG> test_t_operand_##TAG;
TEST_T_TAGS(TEST_T_DECLARE_OPERAND_)
#undef TEST_T_DECLARE_OPERAND_

#define TEST_T_OPERAND_(TAG, name, x)                                                              \
    test_t_operand_##TAG::local name {                                                             \
        test_t_operand_##TAG::take(x)                                                              \
    }
/* A string local converts to the C API's char * by itself. */
#define TEST_T_VALUE_(TAG, name) name
#define TEST_T_STATIC_ASSERT_ static_assert
#define TEST_T_IS_FLOATING_TAG_(TAG)                                                               \
    (test_t_operand::kind_of<test_t_type_##TAG>::value == test_t_operand::floating)

#else

/* C: the tag's type is checked against the operand's class of type, then the
 * operand initialises the local as an assignment would (a string local keeps
 * the const of a `const char *`). __builtin_classify_type gives 1 to 4 for
 * integers, enumerations and booleans, 5 for pointers, 8 for floating types. */
#define TEST_T_CLASS_(x) __builtin_classify_type(x)
#define TEST_T_IS_INTEGER_(x) (TEST_T_CLASS_(x) >= 1 && TEST_T_CLASS_(x) <= 4)
#define TEST_T_TAG_CLASS_(TAG) TEST_T_CLASS_((test_t_type_##TAG)0)
#define TEST_T_IS_TEXT_(x) _Generic((x), char * : 1, const char * : 1, void * : 1, default : 0)
#define TEST_T_OPERAND_(TAG, name, x)                                                              \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) != 1 || TEST_T_CLASS_(x) != 8,                           \
                   #TAG " takes an integer, and this operand is floating");                        \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) == 5 || TEST_T_CLASS_(x) != 5,                           \
                   #TAG " takes a number, and this operand is a pointer");                         \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) == 5 || TEST_T_CLASS_(x) == 5 ||                         \
                       TEST_T_CLASS_(x) == 8 || TEST_T_IS_INTEGER_(x),                             \
                   #TAG " takes a number, and this operand is neither an integer nor floating");   \
    _Static_assert(TEST_T_TAG_CLASS_(TAG) != 5 || TEST_T_IS_TEXT_(x),                              \
                   #TAG " takes a character pointer (char *, const char *, a string literal or "   \
                        "NULL), and this operand is none of them");                                \
    __typeof__(_Generic((test_t_type_##TAG)0, test_t_text                                          \
                        : (const char *)0, default                                                 \
                        : (test_t_type_##TAG)0)) name = (x)
/* A local as the C API takes it (a string's const dropped: nothing writes
 * through it). */
#define TEST_T_VALUE_(TAG, name) ((test_t_type_##TAG)(name))
#define TEST_T_STATIC_ASSERT_ _Static_assert
#define TEST_T_IS_FLOATING_TAG_(TAG) (TEST_T_TAG_CLASS_(TAG) == 8)

#endif

/* ---- Expectations --------------------------------------------------------- */

/* Every expectation macro is one statement built on this one: `prepare`
 * evaluates the operands, the check decides and writes the pass line; a
 * failure writes its block and fail line, then does `on_failure` (a return
 * for the ASSERT_ forms, nothing for the EXPECT_ forms, which therefore work
 * in a function of any type). */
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

/* The texts of the arguments are taken here, in the macros that the test
 * author writes, before any argument is expanded: a macro argument shows as
 * written. */
#define TEST_T_CONDITION_(truth, text, cond, on_failure)                                           \
    TEST_T_CHECK_(                                                                                 \
        (void)0, test_t_check_##truth((cond) ? true : false, __func__),                            \
        test_t_report_condition(__FILE__, __LINE__, __func__, text, TEST_T_ACTUAL_##truth##_),     \
        on_failure)
#define TEST_T_ACTUAL_true_ false
#define TEST_T_ACTUAL_false_ true

#define TEST_T_COMPARE_(OP, op_text, TAG, text_a, text_b, a, b, on_failure)                        \
    TEST_T_CHECK_(TEST_T_OPERAND_(TAG, test_t_a_, a);                                              \
                  TEST_T_OPERAND_(TAG, test_t_b_, b),                                              \
                  test_t_check_##OP##_##TAG(TEST_T_VALUE_(TAG, test_t_a_),                         \
                                            TEST_T_VALUE_(TAG, test_t_b_), __func__),              \
                  test_t_report_comparison_##TAG(__FILE__, __LINE__, __func__, text_a, op_text,    \
                                                 text_b, TEST_T_VALUE_(TAG, test_t_a_),            \
                                                 TEST_T_VALUE_(TAG, test_t_b_)),                   \
                  on_failure)

#define TEST_T_NEAR_(TAG, text_a, text_b, text_error, a, b, abs_error, on_failure)                 \
    TEST_T_CHECK_(TEST_T_STATIC_ASSERT_(TEST_T_IS_FLOATING_TAG_(TAG),                              \
                                        "EXPECT_NEAR and ASSERT_NEAR take TYPE_FLOAT, "            \
                                        "TYPE_DOUBLE or TYPE_L_DOUBLE");                           \
                  TEST_T_OPERAND_(TAG, test_t_a_, a); TEST_T_OPERAND_(TAG, test_t_b_, b);          \
                  TEST_T_OPERAND_(TAG, test_t_e_, abs_error),                                      \
                  test_t_check_near_##TAG(test_t_a_, test_t_b_, test_t_e_, __func__),              \
                  test_t_report_near_##TAG(__FILE__, __LINE__, __func__, text_a, text_b,           \
                                           text_error, test_t_a_, test_t_b_, test_t_e_),           \
                  on_failure)

#define EXPECT_TRUE(cond) TEST_T_CONDITION_(true, #cond, cond, TEST_T_GO_ON_)
#define ASSERT_TRUE(cond) TEST_T_CONDITION_(true, #cond, cond, TEST_T_RETURN_)
#define EXPECT_FALSE(cond) TEST_T_CONDITION_(false, #cond, cond, TEST_T_GO_ON_)
#define ASSERT_FALSE(cond) TEST_T_CONDITION_(false, #cond, cond, TEST_T_RETURN_)

#define EXPECT_EQ(TAG, a, b) TEST_T_COMPARE_(EQ, "==", TAG, #a, #b, a, b, TEST_T_GO_ON_)
#define EXPECT_NE(TAG, a, b) TEST_T_COMPARE_(NE, "!=", TAG, #a, #b, a, b, TEST_T_GO_ON_)
#define EXPECT_LT(TAG, a, b) TEST_T_COMPARE_(LT, "<", TAG, #a, #b, a, b, TEST_T_GO_ON_)
#define EXPECT_GT(TAG, a, b) TEST_T_COMPARE_(GT, ">", TAG, #a, #b, a, b, TEST_T_GO_ON_)
#define EXPECT_LE(TAG, a, b) TEST_T_COMPARE_(LE, "<=", TAG, #a, #b, a, b, TEST_T_GO_ON_)
#define EXPECT_GE(TAG, a, b) TEST_T_COMPARE_(GE, ">=", TAG, #a, #b, a, b, TEST_T_GO_ON_)
#define ASSERT_EQ(TAG, a, b) TEST_T_COMPARE_(EQ, "==", TAG, #a, #b, a, b, TEST_T_RETURN_)
#define ASSERT_NE(TAG, a, b) TEST_T_COMPARE_(NE, "!=", TAG, #a, #b, a, b, TEST_T_RETURN_)
#define ASSERT_LT(TAG, a, b) TEST_T_COMPARE_(LT, "<", TAG, #a, #b, a, b, TEST_T_RETURN_)
#define ASSERT_GT(TAG, a, b) TEST_T_COMPARE_(GT, ">", TAG, #a, #b, a, b, TEST_T_RETURN_)
#define ASSERT_LE(TAG, a, b) TEST_T_COMPARE_(LE, "<=", TAG, #a, #b, a, b, TEST_T_RETURN_)
#define ASSERT_GE(TAG, a, b) TEST_T_COMPARE_(GE, ">=", TAG, #a, #b, a, b, TEST_T_RETURN_)

#define EXPECT_NEAR(TAG, a, b, abs_error)                                                          \
    TEST_T_NEAR_(TAG, #a, #b, #abs_error, a, b, abs_error, TEST_T_GO_ON_)
#define ASSERT_NEAR(TAG, a, b, abs_error)                                                          \
    TEST_T_NEAR_(TAG, #a, #b, #abs_error, a, b, abs_error, TEST_T_RETURN_)

/* The message is a string literal joined to the banner at compile time.
 * A skipped test stops where it is skipped; the skip counts as neither a pass
 * nor a failure. */
#define SKIP(message)                                                                              \
    do {                                                                                           \
        test_t_report_skip(unicolour ? "===== SKIP" message                                        \
                                     : "\033[0;32m===== SKIP" message "\033[0m",                   \
                           __FILE__, __LINE__, __func__);                                          \
        return;                                                                                    \
    } while (0)

#endif
