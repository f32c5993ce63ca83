/*
 * Takes printed reports apart by matching whole lines against the patterns below. Both entry
 * points keep an index into the lines; at a start line they hand it to read_test, which fills one
 * segment and returns the index to go on from. sequential_segments drops lines outside tests,
 * while split_merged files them under the current worker, the main log or the stray lines.
 */
#include "report_blocks.hpp"

#include <regex>

namespace report_blocks {

namespace {

const std::regex sequential_start("^====== RUN (.*)$");
// sequential_start matches such a line too, but would capture the suffix as well: from "====== RUN
// a on thread[3]" this one captures "a", which the verdict's text must begin with.
const std::regex parallel_start("^====== RUN (.*) on thread\\[([0-9]+)\\]$");
const std::regex verdict_fail("^===== FAIL [0-9]+ tests failed from (.*)$");
const std::regex verdict_done("^===== DONE [0-9]+ tests passed from (.*)$");
const std::regex worker_header("^========== Running tests on thread\\[([0-9]+)\\] .*$");
const std::regex run_header("^========== Running tests on [0-9]+ threads$");

// Reads one test from its start line: body lines up to the verdict, then the
// verdict and the empty line after it.
std::size_t read_test(const std::vector<std::string> &lines, std::size_t i,
                      const std::string &description, test_segment &segment) {
    segment.description = description;
    for (++i; i < lines.size(); ++i) {
        std::smatch m;
        // A verdict that does not begin with this description stays in the body. A FAIL line does
        // not end the segment, since the DONE line is still to come.
        if (std::regex_match(lines[i], m, verdict_fail) && m[1].str().rfind(description, 0) == 0) {
            segment.verdict.push_back(lines[i]);
            continue;
        }
        if (std::regex_match(lines[i], m, verdict_done) && m[1].str().rfind(description, 0) == 0) {
            segment.verdict.push_back(lines[i]);
            return i + 2; // past the empty line that ends every DONE line
        }
        segment.body.push_back(lines[i]);
    }
    // Without a DONE line the segment takes all remaining lines, and the caller's loop ends.
    return i;
}

} // namespace

std::vector<test_segment> sequential_segments(const std::string &report) {
    std::vector<std::string> lines = lines_of(report);
    std::vector<test_segment> segments;
    for (std::size_t i = 0; i < lines.size();) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, sequential_start)) {
            ++i;
            continue;
        }
        test_segment segment;
        i = read_test(lines, i, m[1].str(), segment);
        segments.push_back(segment);
    }
    return segments;
}

merged_report split_merged(const std::string &output, std::vector<std::string> &stray) {
    merged_report report;
    // Searched as text, not by line, so the header starts the first line even if the text before
    // it lacks a newline. With no header, all the output goes to before_blocks.
    std::size_t first_block = output.find("========== Running tests on thread[");
    report.before_blocks = output.substr(0, first_block);
    std::vector<std::string> lines =
        lines_of(first_block == std::string::npos ? "" : output.substr(first_block));
    bool in_main_log = false;
    for (std::size_t i = 0; i < lines.size();) {
        std::smatch m;
        // The headers only switch the state here; the header line itself is then stored below, as
        // the first line of its new block or in the main log.
        if (std::regex_match(lines[i], m, worker_header)) {
            worker_block block;
            block.index = std::stol(m[1].str());
            report.workers.push_back(block);
            in_main_log = false;
        } else if (std::regex_match(lines[i], run_header)) {
            in_main_log = true;
        } else if (!in_main_log && !report.workers.empty() &&
                   std::regex_match(lines[i], m, parallel_start)) {
            test_segment segment;
            std::size_t next = read_test(lines, i, m[1].str(), segment);
            worker_block &block = report.workers.back();
            block.lines.insert(block.lines.end(), lines.begin() + static_cast<long>(i),
                               lines.begin() + static_cast<long>(next));
            block.tests.push_back(segment);
            // Already past the test, so the ++i below must be skipped.
            i = next;
            continue;
        }
        if (in_main_log)
            report.main_log.push_back(lines[i]);
        else if (!report.workers.empty())
            report.workers.back().lines.push_back(lines[i]);
        else
            stray.push_back(lines[i]);
        ++i;
    }
    return report;
}

} // namespace report_blocks
