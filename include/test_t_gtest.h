/* test_t_gtest.h: GoogleTest's common spelling on test_t. A test file that
 * includes this header in place of gtest/gtest.h keeps its fixtures
 * (testing::Test), TEST and TEST_F, parameterized tests (TEST_P,
 * INSTANTIATE_TEST_SUITE_P and the generators), typed tests, the throw and
 * death checks, GTEST_SKIP, SCOPED_TRACE, FAIL, ADD_FAILURE, SUCCEED,
 * DISABLED_ tests, InitGoogleTest and RUN_ALL_TESTS, and runs with test_t's
 * runner and report. The checks (EXPECT_EQ, EXPECT_TRUE, ...) are test_t.h's. */
#ifndef TEST_T_GTEST_H
#define TEST_T_GTEST_H

#ifndef __cplusplus
#error "test_t_gtest.h is a C++ header; C test files include test_t.h"
#endif

#include "test_t.h"

#include <cstddef>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/wait.h>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace testing {

class Test;

namespace internal {

struct test_runner;

/* What the test that runs on this thread has done so far: the failure
 * counts at its start and whether GTEST_SKIP ended a step of it. */
struct test_state {
    unsigned long failures_at_start;
    unsigned long fatal_at_start;
    bool skipped;
};
inline thread_local test_state this_test{0, 0, false};

/* GoogleTest leaves a disabled test out when its suite name or its test name
 * starts with DISABLED_, or holds a part after '/' that does. */
inline bool disabled_part(const char *name) {
    std::string text(name);
    return text.rfind("DISABLED_", 0) == 0 || text.find("/DISABLED_") != std::string::npos;
}
inline unsigned flags_of(const std::string &suite, const std::string &name) {
    return disabled_part(suite.c_str()) || disabled_part(name.c_str()) ? TEST_T_TEST_DISABLED : 0u;
}

} // namespace internal

/* The base of every fixture. The test's body is a member function of a class
 * derived from the fixture, so members are reached directly, protected ones
 * too. */
class Test {
  public:
    virtual ~Test() = default;
    /* Called before the first test of the suite that runs, and after the
     * last test of the run (the run may share the suite's tests out among
     * workers). */
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    static void SetUpTestCase() {}
    static void TearDownTestCase() {}
    static bool HasFailure() {
        return test_t_failures_on_this_thread() != internal::this_test.failures_at_start;
    }
    static bool HasFatalFailure() {
        return test_t_fatal_failures_on_this_thread() != internal::this_test.fatal_at_start;
    }
    static bool HasNonfatalFailure() {
        return test_t_failures_on_this_thread() - internal::this_test.failures_at_start >
               test_t_fatal_failures_on_this_thread() - internal::this_test.fatal_at_start;
    }
    static bool IsSkipped() { return internal::this_test.skipped; }

  protected:
    Test() = default;
    virtual void SetUp() {}
    virtual void TearDown() {}

  private:
    virtual void TestBody() = 0;
    friend struct internal::test_runner;
};

/* A parameterized fixture's parameter: GetParam() gives the instance's value,
 * in the constructor already. */
template <class T> class WithParamInterface {
  public:
    typedef T ParamType;
    virtual ~WithParamInterface() = default;
    static const ParamType &GetParam() { return *current_; }

  private:
    inline static thread_local const T *current_ = nullptr;
    friend struct internal::test_runner;
};

template <class T> class TestWithParam : public Test, public WithParamInterface<T> {};

/* What a name generator of INSTANTIATE_TEST_SUITE_P takes. */
template <class T> struct TestParamInfo {
    TestParamInfo(const T &a_param, std::size_t an_index) : param(a_param), index(an_index) {}
    T param;
    std::size_t index;
};

template <class... Ts> struct Types {};

/* The ends that EXPECT_EXIT expects: as predicates of a wait status too. */
class ExitedWithCode {
  public:
    static constexpr test_t_death_kind test_t_end_kind = TEST_T_DEATH_EXIT;
    explicit ExitedWithCode(int exit_code) : test_t_end_value(exit_code) {}
    bool operator()(int exit_status) const {
        return WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == test_t_end_value;
    }
    int test_t_end_value;
};
class KilledBySignal {
  public:
    static constexpr test_t_death_kind test_t_end_kind = TEST_T_DEATH_SIGNAL;
    explicit KilledBySignal(int signum) : test_t_end_value(signum) {}
    bool operator()(int exit_status) const {
        return WIFSIGNALED(exit_status) && WTERMSIG(exit_status) == test_t_end_value;
    }
    int test_t_end_value;
};

namespace internal {

/* ---- Running one test -------------------------------------------------- */

/* The suite's SetUpTestSuite, once per run, before its first test; its
 * TearDownTestSuite after the run's last test. */
template <class F> struct suite_of {
    inline static std::mutex lock;
    inline static bool set_up = false;
    /* T, a test of the suite, reaches the fixture's functions, protected
     * ones too. */
    template <class T> static void tear_down() {
        T::test_t_tear_down_suite_();
        std::lock_guard<std::mutex> hold(lock);
        set_up = false;
    }
    template <class T> static void set_up_once() {
        std::lock_guard<std::mutex> hold(lock);
        if (set_up)
            return;
        set_up = true;
        T::test_t_set_up_suite_();
        test_t_after_tests(&tear_down<T>);
    }
};

struct test_runner {
    /* As GoogleTest runs a test: the fixture is constructed, set up, the
     * body runs unless the set-up failed fatally or skipped, then it is torn
     * down (after an exception too) and destroyed. */
    template <class T> static void run(Test &test) {
        this_test.skipped = false;
        test.SetUp();
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
        try {
            if (!Test::HasFatalFailure() && !this_test.skipped)
                test.TestBody();
        } catch (...) {
            test.TearDown();
            throw;
        }
#else
        if (!Test::HasFatalFailure() && !this_test.skipped)
            test.TestBody();
#endif
        test.TearDown();
    }
    template <class T, class F> static void fixture_test(void *) {
        this_test = test_state{test_t_failures_on_this_thread(),
                               test_t_fatal_failures_on_this_thread(), false};
        suite_of<F>::template set_up_once<T>();
        T test;
        run<T>(test);
    }
    template <class T, class F, class P> static void param_test(void *param) {
        this_test = test_state{test_t_failures_on_this_thread(),
                               test_t_fatal_failures_on_this_thread(), false};
        suite_of<F>::template set_up_once<T>();
        WithParamInterface<P>::current_ = static_cast<const P *>(param);
        T test;
        run<T>(test);
    }
};

/* A TEST or TEST_F: `name` is "Suite, Name"; `counter` the __COUNTER__ value
 * in the body's name. */
template <class T, class F>
int register_test(const char *suite, const char *test, long counter, unsigned *tests_in_file) {
    std::string name = std::string(suite) + ", " + test;
    test_t_register_bound_test(&test_runner::fixture_test<T, F>, nullptr, name.c_str(), counter,
                               tests_in_file, nullptr, flags_of(suite, test));
    return 0;
}

/* ---- Generators -------------------------------------------------------- */

/* Each generator gives its values as the parameter type T. */
template <class... Vs> struct value_list {
    std::tuple<Vs...> values;
    template <class T> std::vector<T> as() const {
        return std::apply([](const Vs &...v) { return std::vector<T>{static_cast<T>(v)...}; },
                          values);
    }
};
template <class V> struct values_in {
    std::vector<V> values;
    template <class T> std::vector<T> as() const {
        std::vector<T> out;
        for (const V &v : values)
            out.push_back(static_cast<T>(v));
        return out;
    }
};
template <class V, class S> struct value_range {
    V begin;
    V end;
    S step;
    template <class T> std::vector<T> as() const {
        std::vector<T> out;
        for (V v = begin; v < end; v = static_cast<V>(v + step))
            out.push_back(static_cast<T>(v));
        return out;
    }
};
struct bool_values {
    template <class T> std::vector<T> as() const {
        return std::vector<T>{static_cast<T>(false), static_cast<T>(true)};
    }
};
template <class... Gs> struct combination {
    std::tuple<Gs...> generators;
    /* Every tuple of values, the first generator's value changing slowest. */
    template <class T> std::vector<T> as() const {
        return product<T>(std::index_sequence_for<Gs...>{});
    }
    template <class T, std::size_t... I> std::vector<T> product(std::index_sequence<I...>) const {
        auto lists =
            std::make_tuple(std::get<I>(generators).template as<std::tuple_element_t<I, T>>()...);
        std::vector<T> out;
        std::size_t sizes[] = {std::get<I>(lists).size()...};
        std::size_t total = 1;
        for (std::size_t size : sizes)
            total *= size;
        for (std::size_t k = 0; k < total; ++k) {
            std::size_t at[sizeof...(I)];
            std::size_t rest = k;
            for (std::size_t i = sizeof...(I); i-- > 0;) {
                at[i] = rest % sizes[i];
                rest /= sizes[i];
            }
            out.push_back(T(std::get<I>(lists)[at[I]]...));
        }
        return out;
    }
};

/* ---- Parameterized suites ---------------------------------------------- */

/* The TEST_P patterns and the instantiations of one fixture: each pattern
 * meets each instantiation once, whichever of the two registers first. */
template <class F> struct param_suite {
    typedef typename F::ParamType P;
    struct pattern {
        std::string name;
        void (*run)(void *);
        const char *function;
        unsigned *tests_in_file;
    };
    struct instantiation {
        std::string prefix;
        /* A deque: a bool parameter has an address of its own. */
        std::deque<P> values;
        std::vector<std::string> names;
        unsigned *tests_in_file;
    };
    static std::vector<pattern> &patterns() {
        static std::vector<pattern> all;
        return all;
    }
    static std::vector<std::unique_ptr<instantiation>> &instantiations() {
        static std::vector<std::unique_ptr<instantiation>> all;
        return all;
    }
    static void register_instances(const char *suite, const pattern &p, instantiation &i,
                                   unsigned *tests_in_file) {
        std::string suite_name = i.prefix.empty() ? suite : i.prefix + "/" + suite;
        for (std::size_t k = 0; k < i.values.size(); ++k) {
            std::string test = p.name + "/" + i.names[k];
            test_t_register_bound_test(p.run, &i.values[k], (suite_name + ", " + test).c_str(), -1,
                                       tests_in_file, p.function, flags_of(suite_name, test));
        }
    }
    static int add_pattern(const char *suite, const char *test, void (*run)(void *),
                           const char *function, unsigned *tests_in_file) {
        patterns().push_back(pattern{test, run, function, tests_in_file});
        for (const std::unique_ptr<instantiation> &i : instantiations())
            register_instances(suite, patterns().back(), *i, tests_in_file);
        return 0;
    }
    /* The values live until the program ends: the instances point at them. */
    template <class G, class N>
    static int add_instantiation(const char *prefix, const char *suite, const G &generator,
                                 N name_of, unsigned *tests_in_file) {
        std::vector<P> values = generator.template as<P>();
        auto *i = new instantiation{
            prefix, std::deque<P>(values.begin(), values.end()), {}, tests_in_file};
        for (std::size_t k = 0; k < i->values.size(); ++k)
            i->names.push_back(name_of(TestParamInfo<P>(i->values[k], k)));
        instantiations().emplace_back(i);
        for (const pattern &p : patterns())
            register_instances(suite, p, *i, tests_in_file);
        return 0;
    }
};

struct index_name {
    template <class P> std::string operator()(const TestParamInfo<P> &info) const {
        return std::to_string(info.index);
    }
};

/* ---- Typed suites ------------------------------------------------------ */

template <class T> struct type_list { typedef Types<T> type; };
template <class... Ts> struct type_list<Types<Ts...>> { typedef Types<Ts...> type; };

struct index_type_name {
    template <class T> static std::string GetName(int index) { return std::to_string(index); }
};

template <template <class> class... Tests> struct templates {};

/* The names "A, B, C" that REGISTER_TYPED_TEST_SUITE_P was given. */
inline std::vector<std::string> names_of(const char *list) {
    std::vector<std::string> names;
    std::string name;
    for (const char *c = list;; ++c) {
        if (*c == ',' || *c == '\0') {
            names.push_back(name);
            name.clear();
            if (*c == '\0')
                return names;
        } else if (*c != ' ' && *c != '\t' && *c != '\n') {
            name += *c;
        }
    }
}

template <template <class> class Test, class T>
void register_typed(const std::string &suite, const std::string &test, unsigned *tests_in_file,
                    const char *function) {
    typedef Test<T> instance;
    test_t_register_bound_test(&test_runner::fixture_test<instance, typename instance::TestFixture>,
                               nullptr, (suite + ", " + test).c_str(), -1, tests_in_file, function,
                               flags_of(suite, test));
}

/* TYPED_TEST: one test per type of the suite's list, Suite/k.Name. */
template <template <class> class Test, class Names, class... Ts>
int register_typed_test(Types<Ts...> *, const char *suite, const char *test,
                        unsigned *tests_in_file, const char *function) {
    int k = 0;
    (register_typed<Test, Ts>(std::string(suite) + "/" + Names::template GetName<Ts>(k++), test,
                              tests_in_file, function),
     ...);
    return 0;
}

/* INSTANTIATE_TYPED_TEST_SUITE_P: each registered test with each type,
 * Prefix/Suite/k.Name, the types in the outer order. */
template <template <class> class... Tests, class Names, class... Ts>
int instantiate_typed(templates<Tests...> *, Names *, Types<Ts...> *, const char *prefix,
                      const char *suite, const char *names_list, unsigned *tests_in_file) {
    std::vector<std::string> names = names_of(names_list);
    std::string start = *prefix != '\0' ? std::string(prefix) + "/" + suite : std::string(suite);
    int k = 0;
    auto one_type = [&](auto *type) {
        typedef std::remove_pointer_t<decltype(type)> T;
        std::string suite_name = start + "/" + Names::template GetName<T>(k++);
        std::size_t n = 0;
        (register_typed<Tests, T>(suite_name, names[n++], tests_in_file, nullptr), ...);
    };
    (one_type(static_cast<Ts *>(nullptr)), ...);
    return 0;
}

/* ---- Messages of FAIL, ADD_FAILURE, GTEST_SKIP --------------------------- */

/* GTEST_SKIP() << pieces: the notice is written when the statement ends. */
class skip_notice {
  public:
    skip_notice(const char *file, int line, const char *func)
        : file_(file), line_(line), func_(func) {}
    template <class V> skip_notice &operator<<(const V &value) {
        message_ << value;
        return *this;
    }
    void write() {
        this_test.skipped = true;
        std::string text = message_.str();
        std::string banner = std::string(unicolour ? "" : "\033[0;32m") + "===== SKIP" +
                             (text.empty() ? "" : " ") + text + "\n" + (unicolour ? "" : "\033[0m");
        test_t_report_skip(banner.c_str(), file_, line_, func_);
    }

  private:
    const char *file_;
    int line_;
    const char *func_;
    std::ostringstream message_;
};
struct skip_end {
    void operator=(skip_notice &notice) const { notice.write(); }
    void operator=(skip_notice &&notice) const { notice.write(); }
};

/* The throw checks: what the statement did. */
struct thrown {
    bool expected;
    std::string actual;
};
inline std::string current_exception_text() {
    char *text = test_t_describe_current_exception();
    std::string copy = text != nullptr ? text : "an exception";
    test_t_free_text(text);
    return copy;
}
template <class E, class S> thrown throws_type(S statement) {
    try {
        statement();
    } catch (const E &) {
        return {true, {}};
    } catch (...) {
        return {false, "it throws " + current_exception_text()};
    }
    return {false, "it throws nothing"};
}
template <class S> thrown throws_any(S statement) {
    try {
        statement();
    } catch (...) {
        return {true, {}};
    }
    return {false, "it throws nothing"};
}
template <class S> thrown throws_none(S statement) {
    try {
        statement();
    } catch (...) {
        return {false, "it throws " + current_exception_text()};
    }
    return {true, {}};
}
inline void report_thrown(const char *file, int line, const char *func, const std::string &expected,
                          const thrown &outcome) {
    const char *lines[] = {"Expected", expected.c_str(), "Actual", outcome.actual.c_str()};
    test_t_report_lines(file, line, func, lines, 2);
}
inline void report_stated(const char *file, int line, const char *func, const char *what) {
    const char *lines[] = {nullptr, what};
    test_t_report_lines(file, line, func, lines, 1);
}

/* SCOPED_TRACE's line, "file:line: message", in every failure block of its
 * scope. */
class scoped_trace {
  public:
    template <class M> scoped_trace(const char *file, int line, const M &message) {
        std::ostringstream text;
        text << file << ":" << line << ": " << message;
        depth_ = test_t_info_push("%s", text.str().c_str());
    }
    ~scoped_trace() { test_t_info_pop(&depth_); }
    scoped_trace(const scoped_trace &) = delete;
    scoped_trace &operator=(const scoped_trace &) = delete;

  private:
    unsigned depth_;
};

/* The command line that InitGoogleTest was given, for RUN_ALL_TESTS. */
struct command_line {
    int argc = 0;
    char **argv = nullptr;
};
inline command_line &saved_command_line() {
    static command_line saved;
    return saved;
}

} // namespace internal

/* ---- Generators ------------------------------------------------------------ */

template <class... Vs> internal::value_list<Vs...> Values(Vs... values) {
    return {std::tuple<Vs...>(values...)};
}
template <class C> auto ValuesIn(const C &container) {
    typedef std::decay_t<decltype(*std::begin(container))> V;
    return internal::values_in<V>{std::vector<V>(std::begin(container), std::end(container))};
}
template <class I> auto ValuesIn(I begin, I end) {
    typedef std::decay_t<decltype(*begin)> V;
    return internal::values_in<V>{std::vector<V>(begin, end)};
}
template <class V> internal::value_range<V, int> Range(V begin, V end) {
    return {begin, end, 1};
}
template <class V, class S> internal::value_range<V, S> Range(V begin, V end, S step) {
    return {begin, end, step};
}
inline internal::bool_values Bool() {
    return {};
}
template <class... Gs> internal::combination<Gs...> Combine(const Gs &...generators) {
    return {std::tuple<Gs...>(generators...)};
}

/* A compile-time check that two types are one. */
template <class T1, class T2> constexpr bool StaticAssertTypeEq() noexcept {
    static_assert(std::is_same<T1, T2>::value, "StaticAssertTypeEq: the types differ");
    return true;
}

/* A folder for the test's files: TEST_TMPDIR when set, else /tmp/, with the
 * slash at the end. */
inline std::string TempDir() {
    const char *folder = std::getenv("TEST_TMPDIR");
    std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp/";
    if (path.back() != '/')
        path += '/';
    return path;
}

/* The command line goes to the run; RUN_ALL_TESTS runs with it. */
inline void InitGoogleTest(int *argc, char **argv) {
    internal::saved_command_line() = internal::command_line{*argc, argv};
}
inline void InitGoogleTest() {}

} // namespace testing

/* Runs the registered tests with InitGoogleTest's command line and gives the
 * run's status: 0 when every test passed. */
inline int RUN_ALL_TESTS() {
    testing::internal::command_line &line = testing::internal::saved_command_line();
    static char program[] = "test";
    static char *no_arguments[] = {program, nullptr};
    if (line.argv == nullptr)
        run_all_tests_args(1, no_arguments);
    else
        run_all_tests_args(line.argc, line.argv);
    return test_t_status();
}

/* ---- Tests --------------------------------------------------------------- */

/* The class of a test, Suite_Name_Test, as GoogleTest names it (FRIEND_TEST
 * befriends it); its body is the member TEST_<Suite>_<Name>____<n>, the name
 * that the report shows. */
#define TEST_T_GTEST_CLASS_(S, N, base, c)                                                         \
    class S##_##N##_Test : public base {                                                           \
        TEST_T_GTEST_MEMBERS_(S, N, base, c)                                                       \
    }

/* The members of a test's class: the body, the suite's hooks reached from a
 * derived class (so that protected ones are called too), TestBody. */
#define TEST_T_GTEST_MEMBERS_(S, N, base, c)                                                       \
  public:                                                                                          \
    void TEST_##S##_##N##____##c();                                                                \
    static void test_t_set_up_suite_() {                                                           \
        base::SetUpTestCase();                                                                     \
        base::SetUpTestSuite();                                                                    \
    }                                                                                              \
    static void test_t_tear_down_suite_() {                                                        \
        base::TearDownTestCase();                                                                  \
        base::TearDownTestSuite();                                                                 \
    }                                                                                              \
                                                                                                   \
  private:                                                                                         \
    void TestBody() override {                                                                     \
        TEST_##S##_##N##____##c();                                                                 \
    }

#undef TEST
#define TEST(...)                                                                                  \
    TEST_T_PICK_(__VA_ARGS__, TEST_T_GTEST_TEST_, TEST_T_ONE_PART_, unused)(__VA_ARGS__)
#define TEST_T_GTEST_TEST_(S, N) TEST_T_GTEST_F_(S, N, ::testing::Test, __COUNTER__)

#undef TEST_F
#define TEST_F(F, N) TEST_T_GTEST_F_(F, N, F, __COUNTER__)
#define TEST_T_GTEST_F_(S, N, F, c) TEST_T_GTEST_F_AS_(S, N, F, c)
#define TEST_T_GTEST_F_AS_(S, N, F, c)                                                             \
    TEST_T_GTEST_CLASS_(S, N, F, c);                                                               \
    static const int test_t_registered_##S##_##N##____##c __attribute__((unused)) =                \
        ::testing::internal::register_test<S##_##N##_Test, F>(#S, #N, c,                           \
                                                              &test_t_tests_in_this_file_);        \
    void S##_##N##_Test::TEST_##S##_##N##____##c()

#define FRIEND_TEST(S, N) friend class S##_##N##_Test

/* TEST_P(Suite, Name): a pattern that each INSTANTIATE_TEST_SUITE_P of the
 * suite stamps out, Prefix/Suite.Name/k. */
#define TEST_P(S, N) TEST_T_GTEST_P_(S, N, __COUNTER__)
#define TEST_T_GTEST_P_(S, N, c) TEST_T_GTEST_P_AS_(S, N, c)
#define TEST_T_GTEST_P_AS_(S, N, c)                                                                \
    TEST_T_GTEST_CLASS_(S, N, S, c);                                                               \
    static const int test_t_pattern_##S##_##N##____##c __attribute__((unused)) =                   \
        ::testing::internal::param_suite<S>::add_pattern(                                          \
            #S, #N,                                                                                \
            &::testing::internal::test_runner::param_test<S##_##N##_Test, S, S::ParamType>,        \
            "TEST_" #S "_" #N "____" #c, &test_t_tests_in_this_file_);                             \
    void S##_##N##_Test::TEST_##S##_##N##____##c()

/* INSTANTIATE_TEST_SUITE_P(Prefix, Suite, generator[, name generator]). */
#define INSTANTIATE_TEST_SUITE_P(prefix, S, ...)                                                   \
    TEST_T_GTEST_INSTANTIATE_(prefix, S, __COUNTER__, __VA_ARGS__)
#define INSTANTIATE_TEST_CASE_P INSTANTIATE_TEST_SUITE_P
#define TEST_T_GTEST_INSTANTIATE_(prefix, S, c, ...)                                               \
    TEST_T_GTEST_INSTANTIATE_AS_(prefix, S, c, __VA_ARGS__)
#define TEST_T_GTEST_INSTANTIATE_AS_(prefix, S, c, ...)                                            \
    static const int test_t_instantiation_##S##____##c __attribute__((unused)) =                   \
        ::testing::internal::param_suite<S>::add_instantiation(                                    \
            #prefix, #S,                                                                           \
            TEST_T_GTEST_NAMED_(__VA_ARGS__, TEST_T_GTEST_WITH_NAMES_, TEST_T_GTEST_BY_INDEX_,     \
                                unused)(__VA_ARGS__),                                              \
            &test_t_tests_in_this_file_)
#define TEST_T_GTEST_NAMED_(first, second, which, ...) which
#define TEST_T_GTEST_WITH_NAMES_(generator, names) generator, names
#define TEST_T_GTEST_BY_INDEX_(generator) generator, ::testing::internal::index_name()

/* TYPED_TEST_SUITE(Suite, Types[, name generator]) and TYPED_TEST(Suite,
 * Name): one test per type, Suite/k.Name; the body sees TypeParam and
 * TestFixture, and reaches the fixture's members through this->. */
#define TYPED_TEST_SUITE(S, ...)                                                                   \
    TEST_T_GTEST_TYPED_SUITE_(S, __VA_ARGS__, ::testing::internal::index_type_name, unused)
#define TYPED_TEST_CASE TYPED_TEST_SUITE
#define TEST_T_GTEST_TYPED_SUITE_(S, types, names, ...)                                            \
    typedef ::testing::internal::type_list<types>::type test_t_types_of_##S;                       \
    typedef names test_t_type_names_of_##S
#define TYPED_TEST(S, N) TEST_T_GTEST_TYPED_(S, N, __COUNTER__)
#define TEST_T_GTEST_TYPED_(S, N, c) TEST_T_GTEST_TYPED_AS_(S, N, c)
#define TEST_T_GTEST_TYPED_CLASS_(S, N, c)                                                         \
    template <class gtest_TypeParam_> class N : public S<gtest_TypeParam_> {                       \
      public:                                                                                      \
        typedef S<gtest_TypeParam_> TestFixture;                                                   \
        typedef gtest_TypeParam_ TypeParam;                                                        \
        TEST_T_GTEST_MEMBERS_(S, N, TestFixture, c)                                                \
    }
#define TEST_T_GTEST_TYPED_AS_(S, N, c)                                                            \
    namespace test_t_typed_##S {                                                                   \
        TEST_T_GTEST_TYPED_CLASS_(S, N, c);                                                        \
    }                                                                                              \
    static const int test_t_typed_##S##_##N##____##c __attribute__((unused)) =                     \
        ::testing::internal::register_typed_test<test_t_typed_##S::N, test_t_type_names_of_##S>(   \
            static_cast<test_t_types_of_##S *>(nullptr), #S, #N, &test_t_tests_in_this_file_,      \
            "TEST_" #S "_" #N "____" #c);                                                          \
    template <class gtest_TypeParam_>                                                              \
    void test_t_typed_##S::N<gtest_TypeParam_>::TEST_##S##_##N##____##c()

/* The type-parameterized form: the tests first, the types later (in another
 * file too), Prefix/Suite/k.Name. */
#define TYPED_TEST_SUITE_P(S)                                                                      \
    namespace test_t_typed_p_##S {}
#define TYPED_TEST_CASE_P TYPED_TEST_SUITE_P
#define TYPED_TEST_P(S, N) TEST_T_GTEST_TYPED_P_(S, N, __COUNTER__)
#define TEST_T_GTEST_TYPED_P_(S, N, c) TEST_T_GTEST_TYPED_P_AS_(S, N, c)
#define TEST_T_GTEST_TYPED_P_AS_(S, N, c)                                                          \
    namespace test_t_typed_p_##S {                                                                 \
        TEST_T_GTEST_TYPED_CLASS_(S, N, c);                                                        \
    }                                                                                              \
    template <class gtest_TypeParam_>                                                              \
    void test_t_typed_p_##S::N<gtest_TypeParam_>::TEST_##S##_##N##____##c()
#define REGISTER_TYPED_TEST_SUITE_P(S, ...)                                                        \
    namespace test_t_typed_p_##S {                                                                 \
        typedef ::testing::internal::templates<__VA_ARGS__> test_t_registered_;                    \
        inline const char test_t_registered_names_[] = #__VA_ARGS__;                               \
    }                                                                                              \
    static_assert(true, "")
#define REGISTER_TYPED_TEST_CASE_P REGISTER_TYPED_TEST_SUITE_P
#define INSTANTIATE_TYPED_TEST_SUITE_P(prefix, S, ...)                                             \
    TEST_T_GTEST_INSTANTIATE_TYPED_(prefix, S, __COUNTER__, __VA_ARGS__,                           \
                                    ::testing::internal::index_type_name, unused)
#define INSTANTIATE_TYPED_TEST_CASE_P INSTANTIATE_TYPED_TEST_SUITE_P
#define TEST_T_GTEST_INSTANTIATE_TYPED_(prefix, S, c, types, names, ...)                           \
    TEST_T_GTEST_INSTANTIATE_TYPED_AS_(prefix, S, c, types, names)
#define TEST_T_GTEST_INSTANTIATE_TYPED_AS_(prefix, S, c, types, names)                             \
    static const int test_t_typed_instances_##S##____##c __attribute__((unused)) =                 \
        ::testing::internal::instantiate_typed(                                                    \
            static_cast<test_t_typed_p_##S::test_t_registered_ *>(nullptr),                        \
            static_cast<names *>(nullptr),                                                         \
            static_cast<::testing::internal::type_list<types>::type *>(nullptr), #prefix, #S,      \
            test_t_typed_p_##S::test_t_registered_names_, &test_t_tests_in_this_file_)

/* ---- Checks -------------------------------------------------------------- */

/* GTEST_SKIP() << message: the test stops here, neither passed nor failed. */
#define GTEST_SKIP()                                                                               \
    return ::testing::internal::skip_end() =                                                       \
               ::testing::internal::skip_notice(__FILE__, __LINE__, __func__)

/* FAIL() ends the function, ADD_FAILURE() goes on; both take a message. */
#define TEST_T_GTEST_STATED_(on_failure)                                                           \
    TEST_T_CHECK_(, test_t_check_true(false, __func__),                                            \
                  ::testing::internal::report_stated(__FILE__, __LINE__, __func__, "Failed"),      \
                  on_failure)
#define FAIL() TEST_T_GTEST_STATED_(TEST_T_RETURN_)
#define GTEST_FAIL() FAIL()
#define ADD_FAILURE() TEST_T_GTEST_STATED_(TEST_T_GO_ON_)
#define ADD_FAILURE_AT(file, line)                                                                 \
    TEST_T_CHECK_(, test_t_check_true(false, __func__),                                            \
                  ::testing::internal::report_stated(file, line, __func__, "Failed"),              \
                  TEST_T_GO_ON_)
#define SUCCEED() TEST_T_CHECK_(, test_t_check_true(true, __func__), (void)0, TEST_T_GO_ON_)
#define GTEST_SUCCEED() SUCCEED()

#define SCOPED_TRACE(message) TEST_T_GTEST_TRACE_(__LINE__, message)
#define TEST_T_GTEST_TRACE_(n, message) TEST_T_GTEST_TRACE_AS_(n, message)
#define TEST_T_GTEST_TRACE_AS_(n, message)                                                         \
    const ::testing::internal::scoped_trace test_t_trace_##n(__FILE__, __LINE__, (message))

/* The throw checks run the statement in a lambda of the test's function. */
#define TEST_T_GTEST_THROW_(statement, how, expected_text, on_failure)                             \
    TEST_T_CHECK_(::testing::internal::thrown test_t_thrown_ =                                     \
                      ::testing::internal::how([&]() { statement; }),                              \
                  test_t_check_true(test_t_thrown_.expected, __func__),                            \
                  ::testing::internal::report_thrown(__FILE__, __LINE__, __func__, expected_text,  \
                                                     test_t_thrown_),                              \
                  on_failure)
#define EXPECT_THROW(statement, type)                                                              \
    TEST_T_GTEST_THROW_(statement, throws_type<type>,                                              \
                        #statement " throws an exception of type " #type, TEST_T_GO_ON_)
#define ASSERT_THROW(statement, type)                                                              \
    TEST_T_GTEST_THROW_(statement, throws_type<type>,                                              \
                        #statement " throws an exception of type " #type, TEST_T_RETURN_)
#define EXPECT_ANY_THROW(statement)                                                                \
    TEST_T_GTEST_THROW_(statement, throws_any, #statement " throws an exception", TEST_T_GO_ON_)
#define ASSERT_ANY_THROW(statement)                                                                \
    TEST_T_GTEST_THROW_(statement, throws_any, #statement " throws an exception", TEST_T_RETURN_)
#define EXPECT_NO_THROW(statement)                                                                 \
    TEST_T_GTEST_THROW_(statement, throws_none, #statement " throws nothing", TEST_T_GO_ON_)
#define ASSERT_NO_THROW(statement)                                                                 \
    TEST_T_GTEST_THROW_(statement, throws_none, #statement " throws nothing", TEST_T_RETURN_)

/* EXPECT_DEATH(statement, regex): the child must die (a signal, or an exit
 * status other than 0) with standard error matching; EXPECT_EXIT(statement,
 * predicate, regex) is test_t.h's, with testing::ExitedWithCode,
 * testing::KilledBySignal or a function of the wait status. */
#define EXPECT_DEATH(statement, regex)                                                             \
    TEST_T_DEATH_(#statement, statement,                                                           \
                  test_t_death_expect::expecting::end(TEST_T_DEATH_ANY, 0, regex), TEST_T_GO_ON_)
#define ASSERT_DEATH(statement, regex)                                                             \
    TEST_T_DEATH_(#statement, statement,                                                           \
                  test_t_death_expect::expecting::end(TEST_T_DEATH_ANY, 0, regex), TEST_T_RETURN_)
#define EXPECT_DEATH_IF_SUPPORTED(statement, regex) EXPECT_DEATH(statement, regex)
#define ASSERT_DEATH_IF_SUPPORTED(statement, regex) ASSERT_DEATH(statement, regex)
#ifdef NDEBUG
#define EXPECT_DEBUG_DEATH(statement, regex)                                                       \
    do {                                                                                           \
        statement;                                                                                 \
    } while (0)
#define ASSERT_DEBUG_DEATH(statement, regex) EXPECT_DEBUG_DEATH(statement, regex)
#else
#define EXPECT_DEBUG_DEATH(statement, regex) EXPECT_DEATH(statement, regex)
#define ASSERT_DEBUG_DEATH(statement, regex) ASSERT_DEATH(statement, regex)
#endif

#endif
