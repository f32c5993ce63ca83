// What test_t_junit keeps of a report: the runs it holds and, per test, its
// verdict, its time and what it wrote.
#ifndef TEST_T_JUNIT_REPORT_MODEL_HPP
#define TEST_T_JUNIT_REPORT_MODEL_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_t_junit {

struct test_case {
    std::string description;
    std::int64_t elapsed_ns = 0;
    bool failed = false;
    // The test skipped (and did not fail).
    bool skipped = false;
    // Place in the registry, from the description's number; the failures
    // outside any test come after every test (`outside`).
    std::size_t position = 0;
    bool outside = false;
    // As the test's failure line counts them.
    unsigned long failed_expectations = 0;
    // One entry per failure block: the lines from "...(): Failure" to the
    // end of the values, joined by line breaks.
    std::vector<std::string> failure_blocks;
    // The test's own lines between its start line and its verdict: what it
    // wrote itself, without the lines of its checks (pass and fail lines,
    // failure blocks) and of its skip.
    std::string output;
};

// One run: a sequential run, or the merged logs of an ordered parallel run.
struct test_run {
    std::string name;
    std::vector<test_case> cases;
    std::int64_t elapsed_ns = 0;
};

} // namespace test_t_junit

#endif
