// Reading a plain (-u) parallel report back into what it says: who ran which
// test, the verdicts, the per-worker and run summaries and the failed lists.
#ifndef TEST_T_PARALLEL_REPORT_TEXT_HPP
#define TEST_T_PARALLEL_REPORT_TEXT_HPP

#include "test_t_support.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace parallel_report {

using test_t_support::lines_of;

// What a program wrote to standard output during an ordered run (the bar and
// anything written there directly) and the merged logs after it, which begin
// with worker 0's header.
struct ordered_output {
    std::string direct;
    std::string merged;
};
ordered_output split_at_merge(const std::string &out);

// The frames of a bar: the texts between the carriage returns, without the
// final line break.
std::vector<std::string> frames_of(const std::string &bar);

struct verdict {
    long worker = -1;
    bool failed = false;
    std::size_t passed = 0;        // from the done line
    std::size_t failures = 0;      // from the failure line
    std::size_t failed_so_far = 0; // the worker's running count on the failure line
};

struct worker_summary {
    bool header = false;
    std::size_t ran = 0;
    std::size_t passed = 0;
    std::size_t failed = 0; // 0 when no failure line was written
    std::vector<std::string> failed_list;
};

struct report {
    // Every start and every verdict line, by description, in the order read.
    std::map<std::string, std::vector<long>> started_on;
    std::map<std::string, std::vector<verdict>> verdicts;
    std::map<long, worker_summary> workers;
    std::map<long, std::size_t> done_lines_of;
    long run_header_threads = -1;
    std::size_t run_tests = 0;
    long run_threads = -1;
    std::size_t run_passed = 0;
    std::size_t run_failed = 0;
    std::vector<std::string> failed_list;
    std::size_t failed_total = 0;
    // Lines the parser does not know: body lines, expectation lines.
    std::vector<std::string> other;
};

// Progress-bar frames in the text are left out.
report parse(const std::string &plain_text);

using test_t_support::count_of;

} // namespace parallel_report

#endif
