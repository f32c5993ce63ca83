/*
 * Turns the captured output of a parallel run back into values that the tests can compare. For an
 * ordered run, split_at_merge cuts the text where worker 0's header begins; the part before it can
 * go to frames_of and the part after it to parse. parse also takes the whole output, since it
 * removes bar frames before reading the lines. It expects text without colour codes, while
 * split_at_merge accepts both kinds. The functions share no changing state: their patterns are
 * constants built on first use.
 */
#include "report_text.hpp"

#include <regex>

namespace parallel_report {

ordered_output split_at_merge(const std::string &out) {
    static const std::regex first_header(
        R"((^|\n)(\x1b\[0;32m)?==========(\x1b\[0m)? Running tests on thread\[0\])");
    std::smatch m;
    // Without worker 0's header there was no merge, so the whole text counts as written directly.
    if (!std::regex_search(out, m, first_header))
        return {out, ""};
    // Group 1 is the line break before the header, and it stays with the direct part. If the match
    // starts at 10 with a line break, the cut is at 11; at the very start of the text the group is
    // empty and the cut is at 0. A colour code before the header goes to the merged part.
    std::size_t at = static_cast<std::size_t>(m.position(0)) + m.length(1);
    return {out.substr(0, at), out.substr(at)};
}

std::vector<std::string> frames_of(const std::string &bar) {
    std::vector<std::string> frames;
    std::string text = bar;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::size_t begin = 0;
    // For "\rA\rB\n" this yields "A" and "B". After the last frame begin becomes npos, from which
    // find again returns npos, so the loop ends. Text before the first carriage return is dropped.
    while ((begin = text.find('\r', begin)) != std::string::npos) {
        std::size_t end = text.find('\r', begin + 1);
        frames.push_back(text.substr(begin + 1, end == std::string::npos ? end : end - begin - 1));
        begin = end;
    }
    return frames;
}

namespace {

// The patterns pass only digits, so the conversion always finds a number; one too large for
// unsigned long throws std::out_of_range.
std::size_t number(const std::ssub_match &m) {
    return static_cast<std::size_t>(std::stoul(m.str()));
}

} // namespace

report parse(const std::string &plain_text) {
    static const std::regex run_start(R"(====== RUN (.*) on thread\[(\d+)\])");
    static const std::regex test_failure(
        R"(===== FAIL (\d+) tests failed from (.*) on thread\[(\d+)\], (\d+) tests failed on thread\[(\d+)\])");
    static const std::regex test_done(
        R"(===== DONE (\d+) tests passed from (.*) \([^()]*\), on thread\[(\d+)\])");
    static const std::regex worker_header(
        R"(========== Running tests on thread\[(\d+)\] ========== ==threadID== -?\d+ )");
    static const std::regex worker_ran(R"(========== (\d+) tests ran on thread\[(\d+)\]\. \(.*)");
    static const std::regex worker_passed(R"(===== PASS (\d+) tests passed on thread\[(\d+)\])");
    static const std::regex worker_failed(
        R"(===== FAIL (\d+) tests failed on thread\[(\d+)\], listed below:)");
    static const std::regex worker_entry(R"(===== FAIL (.*), on thread\[(\d+)\])");
    static const std::regex run_header(R"(========== Running tests on (\d+) threads)");
    static const std::regex run_ran(R"(========== (\d+) tests ran on (\d+) threads\. \(.*)");
    static const std::regex run_passed(R"(===== PASS (\d+) tests)");
    static const std::regex run_failed(R"(===== FAIL (\d+) tests, listed below:)");
    static const std::regex run_entry(R"(===== FAIL (.*))");
    static const std::regex failed_total(R"((\d+) FAILED TESTS )");

    // Where threads report on standard output during an ordered run, the bar's
    // frames fall between (and into) their lines.
    static const std::regex frame(R"(\r\[[# ]*\|\d+%, test N\xC2\xB0 \d+/-?\d+\]\n?)");
    report r;
    // A failing test writes its failure line before its done line. The failure's figures wait
    // here, by description, until the done line completes the verdict.
    std::map<std::string, verdict> pending;
    for (const std::string &line : lines_of(std::regex_replace(plain_text, frame, ""))) {
        std::smatch m;
        // The order of the branches matters. run_entry accepts whatever follows "===== FAIL ", so
        // the failure lines with a more exact form have to be tried before it.
        if (std::regex_match(line, m, run_start)) {
            r.started_on[m[1]].push_back(static_cast<long>(number(m[2])));
        } else if (std::regex_match(line, m, test_failure)) {
            verdict &v = pending[m[2]];
            v.failed = true;
            v.failures = number(m[1]);
            v.failed_so_far = number(m[4]);
        } else if (std::regex_match(line, m, test_done)) {
            // A test without a failure line has no entry yet; the lookup then creates a default
            // verdict, which is not failed. Erasing it lets a later run of the same test start
            // afresh.
            verdict v = pending[m[2]];
            pending.erase(m[2]);
            v.passed = number(m[1]);
            v.worker = static_cast<long>(number(m[3]));
            r.verdicts[m[2]].push_back(v);
            // This count comes from the done lines themselves, so tests can hold it against the
            // number that the worker states in its summary.
            ++r.done_lines_of[v.worker];
        } else if (std::regex_match(line, m, worker_header)) {
            r.workers[static_cast<long>(number(m[1]))].header = true;
        } else if (std::regex_match(line, m, worker_ran)) {
            r.workers[static_cast<long>(number(m[2]))].ran = number(m[1]);
        } else if (std::regex_match(line, m, worker_passed)) {
            r.workers[static_cast<long>(number(m[2]))].passed = number(m[1]);
        } else if (std::regex_match(line, m, worker_failed)) {
            r.workers[static_cast<long>(number(m[2]))].failed = number(m[1]);
        } else if (std::regex_match(line, m, worker_entry)) {
            r.workers[static_cast<long>(number(m[2]))].failed_list.push_back(m[1]);
        } else if (std::regex_match(line, m, run_header)) {
            r.run_header_threads = static_cast<long>(number(m[1]));
        } else if (std::regex_match(line, m, run_ran)) {
            r.run_tests = number(m[1]);
            r.run_threads = static_cast<long>(number(m[2]));
        } else if (std::regex_match(line, m, run_passed)) {
            r.run_passed = number(m[1]);
        } else if (std::regex_match(line, m, run_failed)) {
            r.run_failed = number(m[1]);
        } else if (std::regex_match(line, m, run_entry)) {
            r.failed_list.push_back(m[1]);
        } else if (std::regex_match(line, m, failed_total)) {
            r.failed_total = number(m[1]);
        } else if (!line.empty() && line != "==========") {
            // Unknown lines are kept, so that a caller can still look at them; blank lines and
            // bare separators are not.
            r.other.push_back(line);
        }
    }
    return r;
}

} // namespace parallel_report
