// test_t_junit: reads the plain report of test_t programs on standard input
// and writes it as JUnit XML on standard output, for CI servers, through the
// writer that a run's own JUnit file (-j) uses: the same document for the
// same run, testcases named by the tests' ids in the order of registration.
//
// The document states its counts before its testcases, so the whole report
// is read before a byte is written (nothing is written when it cannot be
// read); the tests' own lines wait meanwhile in a store that spills to a
// temporary file, so memory does not grow with them.
#include "junit_document.hpp"
#include "line_reader.hpp"
#include "report_parser.hpp"
#include "spill_store.hpp"
#include "test_ids.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using test_t_junit::case_outcome;
using test_t_junit::junit_case;
using test_t_junit::junit_totals;

constexpr int not_understood = 2;
constexpr int cannot_go_on = 1;

const char usage_text[] =
    "usage: test_t_junit [SUITE ...] < report > report.xml\n"
    "Reads the plain report (-u) of test_t programs, sequential or ordered parallel (-o),\n"
    "and writes JUnit XML: one testsuite per run in the report, the i-th named by the\n"
    "i-th SUITE (test_t_<i> when there are fewer names).\n";

struct read_case {
    junit_case c;
    std::string description;
    std::size_t position = 0;
    bool outside = false;
};

struct read_run {
    std::vector<read_case> cases;
    std::int64_t elapsed_ns = 0;
};

// Each name that several tests of a run hold becomes name#k, k counting in
// the order of registration, as the program's own ids do.
void name_by_ids(std::vector<read_case> &cases) {
    std::map<std::string, std::size_t> holders;
    for (read_case &r : cases) {
        if (!r.outside)
            ++holders[r.c.name = test_t_internal::name_of(r.description)];
    }
    std::map<std::string, std::size_t> rank;
    for (read_case &r : cases) {
        if (!r.outside && (holders[r.c.name] > 1 || r.c.name.empty()))
            r.c.name += "#" + std::to_string(rank[r.c.name]++);
    }
}

class collector : public test_t_junit::report_listener {
  public:
    explicit collector(test_t_internal::spill_store &outputs) : outputs_(outputs) {}

    void run_started() override { runs.emplace_back(); }
    void test_read(test_t_junit::test_case &test) override {
        read_case r;
        r.description = test.description;
        r.position = test.position;
        r.outside = test.outside;
        if (r.outside)
            r.c.name = test.description;
        r.c.elapsed_ns = test.elapsed_ns;
        r.c.outcome = test.failed    ? case_outcome::failed
                      : test.skipped ? case_outcome::skipped
                                     : case_outcome::passed;
        r.c.failed_checks = test.failed_expectations;
        r.c.failure_blocks = std::move(test.failure_blocks);
        r.c.output_at = outputs_.append(test.output.data(), test.output.size());
        r.c.output_size = test.output.size();
        runs.back().cases.push_back(std::move(r));
    }
    void run_ended(std::int64_t elapsed_ns) override { runs.back().elapsed_ns = elapsed_ns; }

    std::vector<read_run> runs;

  private:
    test_t_internal::spill_store &outputs_;
};

int report_refused(const test_t_junit::report_error &error, int status) {
    std::string where = error.line() == 0 ? "" : "line " + std::to_string(error.line()) + ": ";
    std::fprintf(stderr, "test_t_junit: %s%s\n", where.c_str(), error.what());
    return status;
}

void write_out(std::string_view piece) {
    if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
        throw std::system_error(errno, std::generic_category(), "standard output");
}

int convert(const std::vector<std::string> &given_names) {
    test_t_internal::spill_store outputs(1 << 20);
    collector read(outputs);
    try {
        test_t_junit::line_reader lines(STDIN_FILENO);
        test_t_junit::read_report(lines, read);
    } catch (const test_t_junit::report_contradiction &error) {
        return report_refused(error, cannot_go_on);
    } catch (const test_t_junit::report_error &error) {
        return report_refused(error, not_understood);
    }
    if (given_names.size() > read.runs.size()) {
        std::fprintf(stderr, "test_t_junit: %zu suite names for %zu runs in the report\n",
                     given_names.size(), read.runs.size());
        return not_understood;
    }
    std::vector<std::string> names = given_names;
    for (std::size_t i = names.size(); i < read.runs.size(); ++i)
        names.push_back("test_t_" + std::to_string(i + 1));

    junit_totals all;
    std::vector<junit_totals> suites;
    for (read_run &run : read.runs) {
        // In the order of registration first: the ranks of a shared name
        // count in that order, whatever order a parallel run ended them in.
        std::stable_sort(run.cases.begin(), run.cases.end(),
                         [](const read_case &a, const read_case &b) {
                             return !a.outside && (b.outside || a.position < b.position);
                         });
        name_by_ids(run.cases);
        junit_totals suite;
        for (const read_case &r : run.cases)
            suite.add(r.c);
        suite.elapsed_ns = run.elapsed_ns;
        all.add(suite);
        suites.push_back(suite);
    }
    auto read_output = [&outputs](const junit_case &c,
                                  const std::function<void(std::string_view)> &piece) {
        outputs.read(
            c.output_at, c.output_size,
            [](void *context, const char *data, std::size_t size) {
                (*static_cast<const std::function<void(std::string_view)> *>(context))(
                    std::string_view(data, size));
            },
            const_cast<std::function<void(std::string_view)> *>(&piece));
    };
    test_t_junit::junit_document_writer document(write_out, read_output);
    document.document_start(all);
    for (std::size_t i = 0; i < read.runs.size(); ++i) {
        document.suite_start(names[i], suites[i]);
        for (const read_case &r : read.runs[i].cases)
            document.testcase(r.c, names[i]);
        document.suite_end();
    }
    document.document_end();
    if (std::fflush(stdout) != 0)
        throw std::system_error(errno, std::generic_category(), "standard output");
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // The buffers of a long test's text go back to the system when the
    // test is kept; without a fixed threshold glibc keeps them in its heap
    // after the first one, and each longer line adds to the peak.
    mallopt(M_MMAP_THRESHOLD, 1 << 18);
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(usage_text, stdout);
            return 0;
        }
        if (argument.empty() || argument.front() == '-') {
            std::fputs(usage_text, stderr);
            return not_understood;
        }
        names.emplace_back(argument);
    }
    try {
        return convert(names);
    } catch (const std::system_error &error) {
        std::fprintf(stderr, "test_t_junit: %s\n", error.what());
        return cannot_go_on;
    }
}
