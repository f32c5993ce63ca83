// Reading a report back into its parts: the per-test segments of a sequential
// report and the per-thread blocks of a merged parallel report.
#ifndef TEST_T_REPORT_BLOCKS_HPP
#define TEST_T_REPORT_BLOCKS_HPP

#include "test_t_support.hpp"

#include <map>
#include <string>
#include <vector>

namespace report_blocks {

using test_t_support::lines_of;

// What a test printed between its start line and its verdict, by description.
struct test_segment {
    std::string description;
    std::vector<std::string> body;    // lines between the start line and the verdict
    std::vector<std::string> verdict; // the FAIL line (if any) and the DONE line
};

// The segments of a sequential plain report, in report order.
std::vector<test_segment> sequential_segments(const std::string &report);

// One worker's block of a merged ordered report.
struct worker_block {
    long index = -1;
    std::vector<std::string> lines; // header to the end of its failed list
    std::vector<test_segment> tests;
};

struct merged_report {
    std::string before_blocks; // the progress bar, drawn before the merge
    std::vector<worker_block> workers;
    std::vector<std::string> main_log; // run header to the failed total
};

// Splits a merged report; a line that fits nowhere is kept in `stray`.
merged_report split_merged(const std::string &output, std::vector<std::string> &stray);

} // namespace report_blocks

#endif
