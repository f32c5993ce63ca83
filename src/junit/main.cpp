// test_t_junit: reads the plain report of test_t programs on standard input
// and writes it as JUnit XML on standard output, for CI servers.
#include "junit_writer.hpp"
#include "report_parser.hpp"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int not_understood = 2;

const char usage[] =
    "usage: test_t_junit [SUITE ...] < report > report.xml\n"
    "Reads the plain report (-u) of test_t programs, sequential or ordered parallel (-o),\n"
    "and writes JUnit XML: one testsuite per run in the report, the i-th named by the\n"
    "i-th SUITE (test_t_<i> when there are fewer names).\n";

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (argument.empty() || argument.front() == '-') {
            std::fputs(usage, stderr);
            return not_understood;
        }
        names.emplace_back(argument);
    }

    std::string report(std::istreambuf_iterator<char>(std::cin), {});
    std::vector<test_t_junit::test_run> runs;
    try {
        runs = test_t_junit::parse_report(report);
    } catch (const test_t_junit::report_error &error) {
        std::string where = error.line() == 0 ? "" : "line " + std::to_string(error.line()) + ": ";
        std::fprintf(stderr, "test_t_junit: %s%s\n", where.c_str(), error.what());
        return not_understood;
    }
    if (names.size() > runs.size()) {
        std::fprintf(stderr, "test_t_junit: %zu suite names for %zu runs in the report\n",
                     names.size(), runs.size());
        return not_understood;
    }
    for (std::size_t i = 0; i < runs.size(); ++i)
        runs[i].name = i < names.size() ? names[i] : "test_t_" + std::to_string(i + 1);

    std::string document = test_t_junit::junit_document(runs);
    if (std::fwrite(document.data(), 1, document.size(), stdout) != document.size() ||
        std::fflush(stdout) != 0) {
        std::perror("test_t_junit: standard output");
        return 1;
    }
    return 0;
}
