// What the macros accept and refuse at compile time: each snippet becomes the
// body of a test in a file of its own, compiled as a test author's file would
// be (warnings as errors) by the build's own compilers. A refused snippet must
// fail with every expected word in the diagnostic (words that g++ and clang
// both write); an accepted one must compile without a word.
#include "test_t_support.hpp"

#include <fstream>

using namespace test_t_support;

namespace {

// Turns table rows into compiler runs. A row reaches the one parameterised test, which has compile
// write the snippet into a temporary folder and run the compiler on it, then judges the exit
// status and standard error that come back. An empty expected_words, not the table a row stands
// in, decides that the compilation must succeed. Cases share no state but the constant tables, as
// each makes its own folder.
enum class language { c, cxx };

struct compile_case {
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // letters, digits and underscores.
    const char *name;
    language lang;
    // Pasted after the include of test_t.h, so it can use the macros itself: the fixture rows
    // define whole TEST_F tests here and leave the body empty.
    const char *before; // file-scope code before the test
    const char *body;
    // Empty: the snippet compiles cleanly.
    std::vector<std::string> expected_words;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// compile_case; otherwise a failure would show the raw bytes of the row.
void PrintTo(const compile_case &c, std::ostream *os) {
    *os << c.name;
}

// Judges nothing: a refused snippet is an ordinary result here. The caller owns the folder and
// must keep it until the compiler has ended.
run_result compile(const compile_case &c, const temporary_directory &folder) {
    bool cxx = c.lang == language::cxx;
    std::string source = folder.path() + (cxx ? "/snippet.cpp" : "/snippet.c");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the compiler opens it. A named stream would still hold the text back during the
    // run below.
    std::ofstream(source) << "#include \"test_t.h\"\n"
                          << c.before << "\nTEST(snippet) {\n    " << c.body << "\n}\n";
    // -Werror makes a warning fail the compilation, which c_message_format_checked relies on:
    // passing 3 for %s is only a warning from -Wall. -fsyntax-only still evaluates static
    // assertions and instantiates templates, but writes no object file and links nothing.
    return run_program(cxx ? TEST_T_CXX_COMPILER : TEST_T_C_COMPILER,
                       {cxx ? "-std=c++17" : "-std=c11", "-Wall", "-Wextra", "-Werror",
                        "-fsyntax-only", "-I" TEST_T_PUBLIC_INCLUDE_DIR, source});
}

class compile_cases : public ::testing::TestWithParam<compile_case> {};

TEST_P(compile_cases, compile_as_expected) {
    const compile_case &c = GetParam();
    temporary_directory folder;
    run_result r = compile(c, folder);
    // Must come before the status is read: a compiler killed by a signal has not refused anything,
    // and its crash must not count as a refusal.
    ASSERT_TRUE(r.exited) << r;
    // Standard error is checked besides the status, since a compiler can write there and still
    // exit with 0.
    if (c.expected_words.empty()) {
        EXPECT_EQ(r.exit_status, 0) << r;
        EXPECT_EQ(r.err, "");
        return;
    }
    // Not fatal, so the loop below still runs and shows whatever the compiler wrote.
    EXPECT_NE(r.exit_status, 0) << "compiled, but should not have";
    // Each word is searched for on its own, so their order and the text between them are free to
    // differ from compiler to compiler.
    for (const std::string &word : c.expected_words)
        EXPECT_NE(r.err.find(word), std::string::npos) << "no \"" << word << "\" in\n" << r.err;
}

constexpr language C = language::c;
constexpr language CXX = language::cxx;

// Each row needs at least one expected word, or it would be judged as an accepted one. The
// too-wide constant shows what a silent conversion would hide: 4294967296 + 5 cut to a 32-bit int
// is 5, so the comparison with 5L would pass. The long variable is refused although it holds 5,
// because its value is not a constant; the constant 5L for the same tag is in the accepted table.
const compile_case refused[] = {
    {"c_floating_for_an_integer_tag",
     C,
     "",
     "EXPECT_EQ(TYPE_INT, 2.0 / 3.0, 0.9);",
     {"TYPE_INT takes an integer", "floating"}},
    {"cxx_floating_for_an_integer_tag",
     CXX,
     "",
     "EXPECT_EQ(TYPE_INT, 2.0 / 3.0, 0.9);",
     {"TYPE_INT", "double", "an integer tag takes no floating value"}},
    {"c_pointer_for_a_numeric_tag",
     C,
     "",
     "int x = 0; EXPECT_EQ(TYPE_INT, &x, 0);",
     {"TYPE_INT takes a number", "pointer"}},
    {"cxx_pointer_for_a_numeric_tag",
     CXX,
     "",
     "int x = 0; EXPECT_EQ(TYPE_DOUBLE, &x, 0);",
     {"TYPE_DOUBLE", "int", "a numeric tag takes no pointer"}},
    {"c_structure_for_a_numeric_tag",
     C,
     "struct pair { int a, b; };",
     "struct pair p = {1, 2}; EXPECT_EQ(TYPE_INT, p, 1);",
     {"TYPE_INT takes a number", "neither an integer nor floating"}},
    {"c_integer_for_the_string_tag",
     C,
     "",
     "int n = 3; EXPECT_EQ(TYPE_STRING, n, 3);",
     {"TYPE_STRING takes a character pointer"}},
    {"c_int_pointer_for_the_string_tag",
     C,
     "",
     "const int *p = 0; EXPECT_EQ(TYPE_STRING, p, \"x\");",
     {"TYPE_STRING takes a character pointer"}},
    {"cxx_integer_for_the_string_tag",
     CXX,
     "",
     "int n = 3; EXPECT_EQ(TYPE_STRING, n, 3);",
     {"TYPE_STRING", "int"}},
    {"cxx_class_without_text_for_the_string_tag",
     CXX,
     "struct no_text {};",
     "EXPECT_EQ(TYPE_STRING, no_text(), \"x\");",
     {"TYPE_STRING takes a character pointer or a string with c_str()"}},
    {"cxx_constant_too_wide_for_the_tag",
     CXX,
     "",
     "EXPECT_EQ(TYPE_INT, 4294967296L + 5, 5L);",
     {"narrow", "int"}},
    {"cxx_wider_integer_for_a_narrower_tag",
     CXX,
     "",
     "long l = 5; EXPECT_EQ(TYPE_INT, l, 5);",
     {"narrow", "long"}},
    {"c_near_on_an_integer_tag",
     C,
     "",
     "EXPECT_NEAR(TYPE_INT, 1, 2, 1);",
     {"EXPECT_NEAR and ASSERT_NEAR take TYPE_FLOAT, TYPE_DOUBLE or TYPE_L_DOUBLE"}},
    {"cxx_near_on_an_integer_tag",
     CXX,
     "",
     "ASSERT_NEAR(TYPE_INT, 1, 2, 1);",
     {"EXPECT_NEAR and ASSERT_NEAR take TYPE_FLOAT, TYPE_DOUBLE or TYPE_L_DOUBLE"}},
    {"c_fixture_without_its_set_up_function",
     C,
     "typedef struct { int x; } bare;\n"
     "void bare_tear_down(bare *f) { (void)f; }\n"
     "TEST_F(bare, uses_it) { EXPECT_EQ(TYPE_INT, fixture->x, 0); }",
     "",
     {"bare_set_up", "undeclared"}},
    {"c_integer_for_a_pointer_check",
     C,
     "",
     "EXPECT_NULL(5);",
     {"the pointer checks take pointers"}},
    {"cxx_integer_for_a_pointer_check",
     CXX,
     "",
     "int n = 5; EXPECT_PTR_EQ(&n, n);",
     {"address", "int"}},
    {"cxx_message_piece_without_text",
     CXX,
     "struct opaque {};",
     "EXPECT_TRUE(true) << opaque();",
     {"a message takes text"}},
    {"c_message_format_checked", C, "", "EXPECT_TRUE_MSG(1, \"%s\", 3);", {"format"}},
    {"c_structure_without_a_tag",
     C,
     "struct pair { int a, b; };",
     "struct pair p = {1, 2}; EXPECT_EQ(p, p);",
     {"a check without a tag takes numbers, characters, booleans and pointers"}},
    {"c_pointer_and_number_without_a_tag",
     C,
     "",
     "int x = 0; EXPECT_EQ(&x, 0);",
     {"a check without a tag compares a pointer with a pointer"}},
    {"cxx_pointer_and_integer_without_a_tag",
     CXX,
     "",
     "int x = 0; EXPECT_NE(&x, 0);",
     {"a check without a tag compares a pointer with a pointer"}},
    {"cxx_class_without_equality_without_a_tag",
     CXX,
     "struct opaque { int a; };",
     "EXPECT_EQ(opaque{1}, opaque{1});",
     {"a check without a tag needs an operator=="}},
    {"c_wrong_argument_count", C, "", "EXPECT_EQ(1);", {"EXPECT_EQ"}},
    {"cxx_c_string_check_on_a_string_object",
     CXX,
     "#include <string>",
     "std::string s; EXPECT_STREQ(s, \"\");",
     {"std::"}},
    // ASSERT_ returns from the function it stands in, which must be void.
    {"cxx_assert_in_a_function_with_a_result",
     CXX,
     "static int helper() { ASSERT_TRUE(true); return 1; }",
     "EXPECT_EQ(TYPE_INT, helper(), 1);",
     {"void"}},
};

// Snippets are compiled but not run, so these rows say nothing about verdicts. Each variable
// declared must be used, and an unused parameter cast to void, or -Wall and -Wextra with -Werror
// refuse the snippet for a reason of its own. The bit-field rows matter because a bit-field has no
// address and cannot bind to a non-const reference, so a macro that captured its operands in that
// way would fail here. In the promotion rows c + 1 is an int, 98 for 'a' in ASCII, and must still
// be taken for TYPE_CHAR.
const compile_case accepted[] = {
    {"c_volatile_const_and_bit_field_operands_without_a_tag",
     C,
     "struct flags { int small : 3; unsigned tiny : 2; };",
     "volatile int v = 1; const long c = 1; struct flags f = {1, 1};\n"
     "    const volatile char *p = 0; void (*g)(void) = 0;\n"
     "    EXPECT_EQ(v, c); EXPECT_EQ(f.small, 1); EXPECT_LT(f.tiny, 2u); EXPECT_EQ(p, NULL);\n"
     "    EXPECT_EQ(g, NULL); EXPECT_NE(f.small, v + 1);",
     {}},
    {"cxx_volatile_const_and_bit_field_operands_without_a_tag",
     CXX,
     "struct flags { int small : 3; unsigned tiny : 2; };",
     "volatile int v = 1; const long c = 1; flags f{1, 1};\n"
     "    const volatile char *p = nullptr; void (*g)() = nullptr;\n"
     "    EXPECT_EQ(v, c); EXPECT_EQ(f.small, 1); EXPECT_LT(f.tiny, 2u); EXPECT_EQ(p, nullptr);\n"
     "    EXPECT_EQ(g, nullptr); EXPECT_NE(f.small, v + 1);",
     {}},
    {"c_integer_promotions_and_sign_changes",
     C,
     "",
     "char c = 'a'; unsigned char byte = 200; size_t size = 3; long n = 5;\n"
     "    EXPECT_EQ(TYPE_CHAR, c + 1, 'b'); EXPECT_EQ(TYPE_U_CHAR, byte, 200);\n"
     "    EXPECT_EQ(TYPE_L_INT, size, 3); EXPECT_EQ(TYPE_L_INT, n, 5);",
     {}},
    {"c_integers_for_floating_tags",
     C,
     "",
     "double x = 0; int i = 2; EXPECT_EQ(TYPE_DOUBLE, x, 0); EXPECT_LT(TYPE_FLOAT, i, 2.5);",
     {}},
    {"c_character_pointers_and_null",
     C,
     "",
     "const char *p = \"abc\"; char buffer[4] = \"abc\";\n"
     "    EXPECT_EQ(TYPE_STRING, p, \"abc\"); EXPECT_EQ(TYPE_STRING, buffer, p);\n"
     "    EXPECT_EQ(TYPE_STRING, NULL, NULL);",
     {}},
    {"c_expect_in_a_function_with_a_result",
     C,
     "static int helper(void) { EXPECT_TRUE(1); return 1; }",
     "EXPECT_EQ(TYPE_INT, helper(), 1);",
     {}},
    {"cxx_string_objects_and_null",
     CXX,
     "#include <string>\n#include <string_view>",
     "std::string s = \"abc\"; std::string_view v = s;\n"
     "    EXPECT_EQ(TYPE_STRING, s, \"abc\"); EXPECT_EQ(TYPE_STRING, s.c_str(), v);\n"
     "    EXPECT_EQ(TYPE_STRING, NULL, nullptr); EXPECT_NE(TYPE_STRING, s + \"d\", s);",
     {}},
    {"cxx_constants_that_fit_and_promotions",
     CXX,
     "",
     "int x = 5; char c = 'a'; size_t size = 3; double d = 1;\n"
     "    EXPECT_EQ(TYPE_INT, x, 5L); EXPECT_EQ(TYPE_CHAR, c + 1, 'b');\n"
     "    EXPECT_EQ(TYPE_L_INT, size, 3); EXPECT_EQ(TYPE_DOUBLE, d, 1);\n"
     "    EXPECT_EQ(TYPE_FLOAT, x, 5.0);",
     {}},
    {"cxx_fixture_with_protected_steps_or_none",
     CXX,
     "class steps { protected: void SetUp() {} void TearDown() {} };\n"
     "struct none { int value = 1; };\n"
     "TEST_F(steps, protected_ones) {}\n"
     "TEST_F(none, without_them) { EXPECT_EQ(TYPE_INT, fixture->value, 1); }",
     "",
     {}},
    {"c_fixture_messages_context_pointers_and_ulps",
     C,
     "typedef struct { int x; } pair;\n"
     "void pair_set_up(pair *f) { f->x = 1; }\n"
     "void pair_tear_down(pair *f) { (void)f; }\n"
     "TEST_F(pair, uses_it) {\n"
     "    TEST_INFO(\"x is %d\", fixture->x);\n"
     "    EXPECT_EQ_MSG(TYPE_INT, fixture->x, 1, \"%s\", \"why\");\n"
     "}\n"
     "TEST(two, parts) { int *p = 0; EXPECT_NULL(p); EXPECT_FLOAT_EQ(1, 1.0f); }",
     "",
     {}},
    {"cxx_expect_in_a_function_with_a_result",
     CXX,
     "static int helper() { EXPECT_TRUE(true); return 1; }",
     "EXPECT_EQ(TYPE_INT, helper(), 1);",
     {}},
};

// The last argument names each test after its row, as in
// refused/compile_cases.compile_as_expected/c_wrong_argument_count; without it the tests would be
// numbered, and a new row in the middle would rename those after it.
INSTANTIATE_TEST_SUITE_P(refused, compile_cases, ::testing::ValuesIn(refused),
                         [](const auto &info) { return std::string(info.param.name); });
// The separate prefix lets a row here share its name with a refused one. ValuesIn takes the whole
// array, so a new row needs no other change.
INSTANTIATE_TEST_SUITE_P(accepted, compile_cases, ::testing::ValuesIn(accepted),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
