// The documentation cannot drift from the code: its C and C++ blocks are
// parts of the compiled programs in docs/examples, and a report block marked
//   <!-- output: PROGRAM ARGS... -->           (the whole output) or
//   <!-- output contains: PROGRAM ARGS... -->  (a part of it)
// on the line before it is what docs/examples/PROGRAM.c prints with ARGS
// (leading NAME=value words set the program's environment).
#include "test_t_core.h"
#include "test_t_support.hpp"

#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using test_t_support::normalise;

const fs::path source_dir = TEST_T_SOURCE_DIR;

struct block {
    std::string where; // file:line of the opening fence
    std::string language;
    std::string text;
    std::string marker; // the comment line before the fence, if any
};

std::vector<fs::path> documents() {
    std::vector<fs::path> files{source_dir / "README.md"};
    for (const auto &entry : fs::directory_iterator(source_dir / "docs"))
        if (entry.path().extension() == ".md")
            files.push_back(entry.path());
    return files;
}

std::vector<block> blocks_of(const fs::path &file) {
    std::vector<block> blocks;
    std::vector<std::string> lines = test_t_support::lines_of(test_t_support::read_file(file));
    std::string previous;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("```", 0) != 0) {
            if (!lines[i].empty())
                previous = lines[i];
            continue;
        }
        block b{file.filename().string() + ":" + std::to_string(i + 1), lines[i].substr(3), "",
                previous.rfind("<!--", 0) == 0 ? previous : ""};
        for (++i; i < lines.size() && lines[i] != "```"; ++i)
            b.text += lines[i] + "\n";
        blocks.push_back(b);
        previous.clear();
    }
    return blocks;
}

std::vector<block> all_blocks() {
    std::vector<block> blocks;
    for (const fs::path &file : documents()) {
        std::vector<block> of_file = blocks_of(file);
        blocks.insert(blocks.end(), of_file.begin(), of_file.end());
    }
    return blocks;
}

std::string examples_text() {
    std::string text;
    for (const auto &entry : fs::directory_iterator(source_dir / "docs" / "examples"))
        text += test_t_support::read_file(entry.path()) + "\n";
    return text;
}

// Which worker took which test changes from run to run.
std::string comparable(const std::string &report) {
    return std::regex_replace(normalise(report), std::regex(R"(thread\[[0-9]+\])"), "thread[<i>]");
}

TEST(docs, every_code_block_is_part_of_a_compiled_example) {
    const std::string examples = examples_text();
    std::size_t checked = 0;
    for (const block &b : all_blocks()) {
        if (b.language != "c" && b.language != "cpp")
            continue;
        ++checked;
        EXPECT_NE(examples.find(b.text), std::string::npos)
            << b.where << ": this block is not part of any file in docs/examples:\n"
            << b.text;
    }
    EXPECT_GT(checked, 0u);
}

TEST(docs, every_report_shown_as_output_is_what_the_example_prints) {
    const std::regex marker(R"(<!-- output( contains)?: (\S+)(.*) -->)");
    const std::regex environment_entry("[A-Z_]+=.*");
    std::size_t checked = 0;
    for (const block &b : all_blocks()) {
        std::smatch m;
        if (!std::regex_match(b.marker, m, marker))
            continue;
        ++checked;
        std::istringstream words(m[3].str());
        std::vector<std::string> arguments{std::istream_iterator<std::string>(words), {}};
        test_t_support::run_options options;
        // An example that crashes on purpose shows the framework's own
        // handling of the signal, which the sanitizers would take over.
        options.environment = {"ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0",
                               "TSAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0"};
        while (!arguments.empty() && std::regex_match(arguments.front(), environment_entry)) {
            options.environment.push_back(arguments.front());
            arguments.erase(arguments.begin());
        }
        test_t_support::run_result result =
            test_t_support::run_fixture("docs_" + m[2].str(), arguments, options);
        ASSERT_TRUE(result.exited) << b.where << ": " << result;
        const std::string shown = comparable(b.text);
        const std::string printed = comparable(result.out);
        if (m[1].matched)
            EXPECT_NE(printed.find(shown), std::string::npos)
                << b.where << ": not part of the output of " << m[2] << m[3] << ":\n"
                << shown << "\nwhich is:\n"
                << printed;
        else
            EXPECT_EQ(shown, printed) << b.where << ": the output of " << m[2] << m[3];
    }
    EXPECT_GT(checked, 0u);
}

// Every run global, every function declared in the public headers under a
// name of its own (the typed families are named by their patterns) and every
// macro meant for test authors is named in the reference.
TEST(docs, the_reference_names_every_run_global_public_function_and_macro) {
    const std::string reference = test_t_support::read_file(source_dir / "docs" / "reference.md");
    auto named = [&](const std::string &name) {
        return std::regex_search(reference,
                                 std::regex("(^|[^A-Za-z0-9_])" + name + "([^A-Za-z0-9_]|$)"));
    };
    std::vector<std::string> globals{
#define DOCS_GLOBAL_NAME(group, type, name, ...) #name,
        TEST_T_RUN_GLOBALS(DOCS_GLOBAL_NAME)
#undef DOCS_GLOBAL_NAME
    };
    for (const std::string &name : globals)
        EXPECT_TRUE(named(name)) << "run global " << name;

    const std::regex function(R"(^[A-Za-z_][A-Za-z0-9_ ]*[ *]([a-z][a-z0-9_]*)\()");
    const std::regex macro(R"(^#define ([A-Z][A-Z0-9_]*))");
    const std::regex comparison("(EXPECT|ASSERT)_(EQ|NE|LT|GT|LE|GE)");
    for (const auto &entry : fs::directory_iterator(source_dir / "include")) {
        for (const std::string &line :
             test_t_support::lines_of(test_t_support::read_file(entry.path()))) {
            std::smatch m;
            if (std::regex_search(line, m, function)) {
                EXPECT_TRUE(named(m[1])) << entry.path().filename() << ": function " << m[1];
            } else if (std::regex_search(line, m, macro)) {
                std::string name = m[1];
                bool internal = name.rfind("TEST_T_", 0) == 0 || name.back() == '_' ||
                                (name.size() > 2 && name.compare(name.size() - 2, 2, "_H") == 0);
                if (internal)
                    continue;
                if (std::regex_match(name, comparison))
                    name = name.substr(0, name.find('_')) + "_<OP>";
                EXPECT_TRUE(named(name)) << entry.path().filename() << ": macro " << name;
            }
        }
    }
}

} // namespace
