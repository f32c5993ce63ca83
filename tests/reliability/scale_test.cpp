// Large runs: 10,000 registered tests, and 1,000 tests that write 100
// numbered lines each through TEST_STREAM on 8 workers. Nothing is lost,
// nothing is repeated, and an ordered run keeps every line inside its
// worker's block, in its test's order.
#include "reliability_support.hpp"

#include <optional>

using namespace test_t_support;

namespace {

// compare() clamps the length to the text, so a line shorter than the prefix gives false instead
// of throwing.
bool starts_with(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The number that `text` holds from `at` up to `end`, when that is all digits.
std::optional<std::size_t> number_in(const std::string &text, std::size_t at, std::size_t end) {
    // An empty range is no number. A failed find() passes npos as `end`, which exceeds the size,
    // so a missing delimiter is rejected here as well.
    if (at >= end || end > text.size())
        return std::nullopt;
    std::size_t value = 0;
    for (std::size_t i = at; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // For "42" the value goes 0, then 4, then 4 * 10 + 2 = 42.
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    return value;
}

// The test number of "<prefix><n>|<rest>".
std::optional<std::size_t> test_number(const std::string &line, const std::string &prefix) {
    if (!starts_with(line, prefix))
        return std::nullopt;
    return number_in(line, prefix.size(), line.find('|', prefix.size()));
}

struct run_case {
    const char *name;
    std::vector<std::string> arguments;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in its
// messages.
void PrintTo(const run_case &c, std::ostream *os) {
    *os << c.name;
}

class ten_thousand_tests : public ::testing::TestWithParam<run_case> {};

// Tallies start lines and failure-list lines by test number, then checks both tallies for each
// number. The totals alone could hide one test lost and another run twice.
TEST_P(ten_thousand_tests, every_test_runs_once_and_every_seventh_is_listed_as_failed) {
    std::vector<std::string> arguments{"-u"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    options.timeout = std::chrono::seconds(120);
    run_result r = run_fixture("ten_thousand_tests", arguments, options);
    ASSERT_FALSE(r.timed_out) << r;
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.err, "");

    constexpr std::size_t tests = 10000;
    std::vector<int> started(tests, 0);
    std::vector<int> listed(tests, 0);
    // Each line is tried against both prefixes. A number found in the second means the line is not
    // empty, so back() has a character to read.
    for (const std::string &line : lines_of(r.out)) {
        if (auto n = test_number(line, "====== RUN TEST(many): test N\302\260 ")) {
            // The bound is asserted before the increment because a failed ASSERT leaves the test,
            // so a stray number never indexes past the vector.
            ASSERT_LT(*n, tests) << line;
            ++started[*n];
        }
        // The run's own list, not the workers' (those end in ", on thread[i]").
        if (auto n = test_number(line, "===== FAIL TEST(many): test N\302\260 ");
            n && line.back() == '|') {
            ASSERT_LT(*n, tests) << line;
            ++listed[*n];
        }
    }
    for (std::size_t n = 0; n < tests; ++n) {
        ASSERT_EQ(started[n], 1) << "test " << n;
        ASSERT_EQ(listed[n], n % 7 == 0 ? 1 : 0) << "test " << n;
    }
    // Tests 0, 7, ... 9996 fail: 9996 / 7 + 1 = 1429, which leaves 10000 - 1429 = 8571 passes.
    EXPECT_EQ(count_of(r.out, "===== PASS 8571 tests\n"), 1u);
    EXPECT_EQ(count_of(r.out, "===== FAIL 1429 tests, listed below:\n"), 1u);
    // The leading newline ties the number to the start of a line, so a longer number ending in
    // 1429 does not match.
    EXPECT_EQ(count_of(r.out, "\n1429 FAILED TESTS \n"), 1u);
    EXPECT_TRUE(reliability::log_files_in(directory.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(runs, ten_thousand_tests,
                         ::testing::Values(run_case{"sequential", {}},
                                           run_case{"ordered_parallel", {"-p", "8", "-o", "-r"}},
                                           run_case{"shared_output_parallel", {"-p", "8", "-r"}}),
                         [](const ::testing::TestParamInfo<run_case> &info) {
                             // GoogleTest accepts only letters, digits and underscores in this
                             // suffix, and each must be unique within the suite.
                             return std::string(info.param.name);
                         });

constexpr std::size_t line_tests = 1000;
constexpr std::size_t lines_per_test = 100;

std::string numbered_line(std::size_t test, std::size_t k) {
    return "TEST_lines____" + std::to_string(test) + " line " + std::to_string(k);
}

std::string start_prefix() {
    // The two octal escapes are the UTF-8 bytes of the degree sign.
    return "====== RUN TEST(lines): test N\302\260 ";
}

// Reads the report as a small state machine: a header opens a worker's block, a start line opens a
// test, numbered lines advance it and a DONE line closes it. A line that arrives in the wrong
// state fails the test at once.
TEST(load, ordered_run_keeps_every_line_once_in_its_workers_block_in_order) {
    temporary_directory directory;
    run_options options;
    options.directory = directory.path();
    options.timeout = std::chrono::seconds(120);
    run_result r =
        run_fixture("thousand_tests_hundred_lines", {"-u", "-p", "8", "-o", "-r"}, options);
    ASSERT_FALSE(r.timed_out) << r;
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.err, "");

    std::vector<int> runs(line_tests, 0);
    long block = -1;           // the worker whose block the lines are in
    long test = -1;            // the test whose lines come next, -1 between tests
    std::size_t next_line = 0; // the number of that test's next line
    std::size_t numbered = 0;
    for (const std::string &line : lines_of(r.out)) {
        const std::string header = "========== Running tests on thread[";
        if (starts_with(line, header)) {
            ASSERT_EQ(test, -1) << "a block starts inside a test: " << line;
            auto worker = number_in(line, header.size(), line.find(']'));
            ASSERT_TRUE(worker.has_value()) << line;
            // `block` starts at -1, so the first header must be thread 0 and each later one
            // exactly one higher. A skipped, repeated or swapped block fails.
            ASSERT_EQ(static_cast<long>(*worker), block + 1) << "blocks in index order";
            block = static_cast<long>(*worker);
            continue;
        }
        std::string on_this_worker = "| on thread[" + std::to_string(block) + "]";
        if (auto n = test_number(line, start_prefix())) {
            ASSERT_EQ(test, -1) << "a test starts inside another: " << line;
            ASSERT_LT(*n, line_tests);
            // The rest of the line from the first bar must name the current block's worker, so a
            // test reported in another worker's block is caught.
            ASSERT_EQ(line.substr(line.find('|')), on_this_worker) << line;
            ++runs[*n];
            test = static_cast<long>(*n);
            next_line = 0;
            continue;
        }
        if (starts_with(line, "TEST_lines____")) {
            ASSERT_NE(test, -1) << "a line outside its test: " << line;
            ASSERT_EQ(line, numbered_line(static_cast<std::size_t>(test), next_line));
            ++next_line;
            ++numbered;
            continue;
        }
        // Inside a test, the only other line allowed is its own DONE line. Between tests, other
        // lines such as summaries are passed over.
        if (test != -1) {
            std::string done = "===== DONE 0 tests passed from TEST(lines): test N\302\260 " +
                               std::to_string(test) + "| (";
            ASSERT_TRUE(starts_with(line, done)) << "inside test " << test << ": " << line;
            // Catches lines missing at the end of a test, or extra ones after the last, which the
            // comparison of successive lines cannot notice.
            ASSERT_EQ(next_line, lines_per_test) << "test " << test;
            test = -1;
        }
    }
    // Together with the step of one per header, a last index of 7 proves that all eight workers
    // have a block.
    EXPECT_EQ(block, 7);
    EXPECT_EQ(numbered, line_tests * lines_per_test);
    for (std::size_t n = 0; n < line_tests; ++n)
        ASSERT_EQ(runs[n], 1) << "test " << n;
}

TEST(load, shared_output_keeps_every_line_whole_once_and_in_its_tests_order) {
    run_result r = run_fixture("thousand_tests_hundred_lines", {"-u", "-p", "8", "-r"});
    ASSERT_FALSE(r.timed_out) << r;
    ASSERT_TRUE(r.exited) << r;
    EXPECT_EQ(r.err, "");

    // Workers may interleave their lines here, so each test has its own counter. Only the order
    // within one test is checked.
    std::vector<std::size_t> next_line(line_tests, 0);
    for (const std::string &line : lines_of(r.out)) {
        std::size_t at = line.find("TEST_lines____");
        if (at == std::string::npos)
            continue;
        // A marker further along means that other text precedes it on the same line.
        ASSERT_EQ(at, 0u) << "a line cut into another: " << line;
        std::size_t space = line.find(' ');
        // 14 is the length of "TEST_lines____", so the number runs from there to the first space.
        auto n = number_in(line, 14, space);
        ASSERT_TRUE(n.has_value() && *n < line_tests) << line;
        ASSERT_EQ(line, numbered_line(*n, next_line[*n])) << "out of order or cut";
        ++next_line[*n];
    }
    // A test that stopped early, or wrote nothing, shows up only in its final count.
    for (std::size_t n = 0; n < line_tests; ++n)
        ASSERT_EQ(next_line[n], lines_per_test) << "test " << n;
}

} // namespace
