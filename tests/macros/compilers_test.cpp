// Every form of the test macros compiles without a warning at -O0 and -O2
// with -Wall -Wextra, under g++ and clang++ (C++17) and gcc and clang (C11):
// the fixture programs are compiled by each compiler found on the machine.
#include "test_t_support.hpp"

using namespace test_t_support;

namespace {

// Runs one compiler at one optimisation level over a list of sources for each parameter. The test
// skips a compiler whose path is empty, then compiles the sources one by one and expects success
// and silence from each.
struct compiler_case {
    const char *compiler;
    const char *standard;
    const char *level;
    std::vector<const char *> sources;
};

void PrintTo(const compiler_case &c, std::ostream *os) {
    *os << c.compiler << " " << c.standard << " " << c.level;
}

class fixtures_compile : public ::testing::TestWithParam<compiler_case> {};

TEST_P(fixtures_compile, without_a_warning) {
    const compiler_case &c = GetParam();
    if (std::string(c.compiler).empty())
        GTEST_SKIP() << "compiler not found";
    temporary_directory folder;
    for (const char *source : c.sources) {
        // A full compilation with -c, since some warnings come only from the optimiser's passes.
        // Every source overwrites the same object.o, which is never linked.
        run_result r = run_program(c.compiler, {c.standard, c.level, "-Wall", "-Wextra", "-c",
                                                "-I" TEST_T_PUBLIC_INCLUDE_DIR,
                                                std::string(TEST_T_FIXTURE_SOURCES) + "/" + source,
                                                "-o", folder.path() + "/object.o"});
        // Not fatal, so one bad source does not hide the results of those after it.
        EXPECT_TRUE(r.exited && r.exit_status == 0) << source << "\n" << r;
        // Without -Werror a warning leaves the status at 0; only this check catches it.
        EXPECT_EQ(r.err, "") << source;
    }
}

// Names are relative to TEST_T_FIXTURE_SOURCES; a fixture not listed here is not compiled by this
// test.
const std::vector<const char *> c_sources = {"untagged_checks.c",  "table_tests.c",
                                             "same_names_first.c", "macro_cases.c",
                                             "fixtures_in_c.c",    "messages_in_c.c"};
const std::vector<const char *> cxx_sources = {
    "untagged_checks.cpp", "same_names_third.cpp", "inherited_steps.cpp", "table_tests_as_cpp.cpp",
    "fixtures_in_cpp.cpp", "macro_cases.cpp",      "messages_in_cpp.cpp"};

// No name function is given, so the cases are numbered in this order: /3 is clang at -O2.
INSTANTIATE_TEST_SUITE_P(
    every_level, fixtures_compile,
    ::testing::Values(compiler_case{TEST_T_GCC, "-std=c11", "-O0", c_sources},
                      compiler_case{TEST_T_GCC, "-std=c11", "-O2", c_sources},
                      compiler_case{TEST_T_CLANG, "-std=c11", "-O0", c_sources},
                      compiler_case{TEST_T_CLANG, "-std=c11", "-O2", c_sources},
                      compiler_case{TEST_T_GXX, "-std=c++17", "-O0", cxx_sources},
                      compiler_case{TEST_T_GXX, "-std=c++17", "-O2", cxx_sources},
                      compiler_case{TEST_T_CLANGXX, "-std=c++17", "-O0", cxx_sources},
                      compiler_case{TEST_T_CLANGXX, "-std=c++17", "-O2", cxx_sources}));

} // namespace
