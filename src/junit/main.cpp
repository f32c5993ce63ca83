// test_t_junit: reads the plain report of test_t programs on standard input
// and writes it as JUnit XML on standard output, for CI servers.
//
// The document states its counts before its testcases, so the report is
// read twice: once to count and to check it (nothing is written when it
// cannot be read), once to write it a test at a time. A report that comes
// through a pipe is kept in a temporary file for the second reading.
#include "junit_writer.hpp"
#include "line_reader.hpp"
#include "report_parser.hpp"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr int not_understood = 2;
constexpr int cannot_go_on = 1;

const char usage[] =
    "usage: test_t_junit [SUITE ...] < report > report.xml\n"
    "Reads the plain report (-u) of test_t programs, sequential or ordered parallel (-o),\n"
    "and writes JUnit XML: one testsuite per run in the report, the i-th named by the\n"
    "i-th SUITE (test_t_<i> when there are fewer names).\n";

// The first reading: the counts of every run.
class counter : public test_t_junit::report_listener {
  public:
    void run_started() override { runs.emplace_back(); }
    void test_read(test_t_junit::test_case &test) override { runs.back().add_test(test); }
    void run_ended(std::int64_t elapsed_ns) override { runs.back().elapsed_ns = elapsed_ns; }

    std::vector<test_t_junit::totals> runs;
};

// The second reading: each test goes out as soon as it is read.
class writer : public test_t_junit::report_listener {
  public:
    writer(const std::vector<test_t_junit::totals> &runs, const std::vector<std::string> &names)
        : runs_(runs), names_(names), document_(out_, [this] { drain(); }) {
        test_t_junit::totals all;
        for (const test_t_junit::totals &run : runs_)
            all.add_run(run);
        document_.document_start(all);
    }

    void run_started() override {
        if (next_run_ == runs_.size())
            throw test_t_junit::report_error(0, "the report changed while it was read");
        document_.suite_start(names_[next_run_], runs_[next_run_]);
    }
    void test_read(test_t_junit::test_case &test) override {
        document_.testcase(test, names_[next_run_]);
        if (out_.size() >= 1 << 16)
            drain();
    }
    void run_ended(std::int64_t) override {
        document_.suite_end();
        ++next_run_;
    }

    // Throws std::system_error when standard output takes no more.
    void finish() {
        document_.document_end();
        drain();
        if (std::fflush(stdout) != 0)
            throw std::system_error(errno, std::generic_category(), "standard output");
    }

  private:
    void drain() {
        if (std::fwrite(out_.data(), 1, out_.size(), stdout) != out_.size())
            throw std::system_error(errno, std::generic_category(), "standard output");
        out_.clear();
    }

    const std::vector<test_t_junit::totals> &runs_;
    const std::vector<std::string> &names_;
    std::string out_;
    test_t_junit::junit_pieces document_;
    std::size_t next_run_ = 0;
};

// A file of our own that nobody else can open, gone when it is closed.
int temporary_file() {
    const char *folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                       "/test_t_junit.XXXXXX";
    int fd = mkstemp(path.data());
    if (fd == -1)
        throw std::system_error(errno, std::generic_category(), "temporary file in " + path);
    unlink(path.c_str());
    return fd;
}

int report_refused(const test_t_junit::report_error &error) {
    std::string where = error.line() == 0 ? "" : "line " + std::to_string(error.line()) + ": ";
    std::fprintf(stderr, "test_t_junit: %s%s\n", where.c_str(), error.what());
    return not_understood;
}

int convert(const std::vector<std::string> &given_names) {
    // A regular file is read again from where it starts; anything else is
    // copied aside on the first reading.
    struct stat input {};
    off_t start = lseek(STDIN_FILENO, 0, SEEK_CUR);
    bool rereadable = fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode) && start != -1;
    int copy = rereadable ? -1 : temporary_file();

    counter counts;
    try {
        test_t_junit::line_reader first(STDIN_FILENO, copy);
        test_t_junit::read_report(first, counts, false);
    } catch (const test_t_junit::report_error &error) {
        return report_refused(error);
    }
    if (given_names.size() > counts.runs.size()) {
        std::fprintf(stderr, "test_t_junit: %zu suite names for %zu runs in the report\n",
                     given_names.size(), counts.runs.size());
        return not_understood;
    }
    std::vector<std::string> names = given_names;
    for (std::size_t i = names.size(); i < counts.runs.size(); ++i)
        names.push_back("test_t_" + std::to_string(i + 1));

    int again = rereadable ? STDIN_FILENO : copy;
    if (lseek(again, rereadable ? start : 0, SEEK_SET) == -1)
        throw std::system_error(errno, std::generic_category(), "standard input");
    writer document(counts.runs, names);
    try {
        test_t_junit::line_reader second(again);
        test_t_junit::read_report(second, document);
    } catch (const test_t_junit::report_error &error) {
        return report_refused(error);
    }
    document.finish();
    if (copy != -1)
        close(copy);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // The buffers of a long test's text go back to the system when the
    // test is written; without a fixed threshold glibc keeps them in its
    // heap after the first one, and each longer line adds to the peak.
    mallopt(M_MMAP_THRESHOLD, 1 << 18);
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
    try {
        return convert(names);
    } catch (const std::system_error &error) {
        std::fprintf(stderr, "test_t_junit: %s\n", error.what());
        return cannot_go_on;
    }
}
