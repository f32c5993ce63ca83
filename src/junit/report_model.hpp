// What test_t_junit keeps of a report: the runs it holds and, per test, its
// verdict, its time and what it wrote.
#ifndef TEST_T_JUNIT_REPORT_MODEL_HPP
#define TEST_T_JUNIT_REPORT_MODEL_HPP

#include <cstdint>
#include <string>
#include <vector>

namespace test_t_junit {

struct test_case {
    std::string description;
    std::int64_t elapsed_ns = 0;
    bool failed = false;
    // As the test's failure line counts them.
    unsigned long failed_expectations = 0;
    // One entry per failure block: the lines from "...(): Failure" to the
    // end of the values, joined by line breaks.
    std::vector<std::string> failure_blocks;
    // Everything the test wrote between its start line and its verdict.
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
