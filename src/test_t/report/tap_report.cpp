/*
 * Turns the events of a run into TAP lines. While a test runs, its failure blocks and skip reason
 * gather in thread-local storage without a lock, so the events of one test must arrive on one
 * thread. test_ended then takes mutex_, gives the test the next number and writes its lines in one
 * piece. Once run_ended or run_aborted has set ended_, tests that end late are dropped;
 * run_started lowers it again and restarts the numbers.
 */
#include "tap_report.hpp"

#include <unistd.h>

namespace test_t_internal {

namespace {

// The failure blocks and skip reason of the test that the calling thread runs.
thread_local std::vector<std::string> blocks;
thread_local std::string reason;

// `text` as a YAML double-quoted scalar.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // A line break becomes a backslash and an n, which keeps the scalar on one line.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The words of a description after '#' would read as a TAP directive.
std::string safe_name(std::string_view id) {
    std::string name(id);
    for (char &c : name) {
        if (c == '#')
            c = '_';
    }
    return name;
}

// The result shares a line with the test's result, so it must hold no line break: "no net\nhere\n"
// becomes "no net here".
std::string trimmed_line(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    std::string line(text);
    for (char &c : line) {
        if (c == '\n')
            c = ' ';
    }
    return line;
}

} // namespace

std::string tap_test_lines(std::size_t number, const events::test_end &end,
                           const std::vector<std::string> &failure_blocks,
                           const std::string &skip_reason) {
    // A skipped test is "ok" in TAP; every other verdict except passed gives "not ok" and the
    // diagnostics below.
    bool ok = end.result == events::verdict::passed || end.result == events::verdict::skipped;
    std::string out =
        (ok ? "ok " : "not ok ") + std::to_string(number) + " - " + safe_name(end.test.id);
    if (end.result == events::verdict::skipped) {
        out += " # SKIP";
        std::string why = trimmed_line(skip_reason);
        if (!why.empty())
            out += " " + why;
    }
    out += "\n";
    if (ok)
        return out;
    out += "  ---\n";
    out += "  verdict: " + quoted(events::verdict_name(end.result)) + "\n";
    out += "  failed_checks: " + std::to_string(end.failed_checks) + "\n";
    out += "  passed_checks: " + std::to_string(end.passed_checks) + "\n";
    if (!failure_blocks.empty()) {
        out += "  failures:\n";
        for (const std::string &block : failure_blocks) {
            out += "    - |\n";
            std::size_t at = 0;
            // The test is <= so that an empty block still gives one indented line. For "a\nb", of
            // size 3, at goes 0, 2, 4: it writes "a", then "b", and stops. The indent on each line
            // keeps the text inside the YAML block.
            while (at <= block.size()) {
                std::size_t end_of_line = block.find('\n', at);
                if (end_of_line == std::string::npos)
                    end_of_line = block.size();
                out += "      ";
                out.append(block, at, end_of_line - at);
                out += "\n";
                at = end_of_line + 1;
            }
        }
    }
    out += "  ...\n";
    return out;
}

// Callers hold mutex_, so the text of one call is not mixed with another's.
void tap_report::put(const std::string &text) {
    std::fwrite(text.data(), 1, text.size(), out_);
    // A crash must not take the lines of the tests that ended with it.
    std::fflush(out_);
}

void tap_report::run_started(const events::run_start &run) {
    std::lock_guard<std::mutex> hold(mutex_);
    number_ = 0;
    ended_ = false;
    put("TAP version 13\n1.." + std::to_string(run.planned) + "\n");
}

void tap_report::test_started(const events::test_info &) {
    // The reason is cleared only here, so a skip without one cannot show that of an earlier test
    // on this thread.
    blocks.clear();
    reason.clear();
}

void tap_report::check_failed(const events::test_info &, const events::check_failure &failure) {
    blocks.emplace_back(failure.block);
}

void tap_report::test_skipped(const events::test_info &, const events::skip &where) {
    reason = std::string(where.reason);
}

void tap_report::test_ended(const events::test_end &end) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (ended_)
        return;
    put(tap_test_lines(++number_, end, blocks, reason));
    blocks.clear();
}

void tap_report::test_disabled(const events::test_info &test) {
    std::lock_guard<std::mutex> hold(mutex_);
    put("# DISABLED " + safe_name(test.id) + "\n");
}

void tap_report::run_ended(const events::run_end &run) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (run.failed_outside != 0)
        put("# " + std::to_string(run.failed_outside) + " expectations failed outside any test\n" +
            "Bail out! expectations failed outside any test\n");
    ended_ = true;
}

void tap_report::run_aborted(const events::run_abort &abort, const events::test_info *running,
                             std::size_t running_count) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (ended_)
        return;
    // These tests have not reported an end, so they are numbered here: after 5 ended tests, two
    // running ones become 6 and 7. Their blocks belong to the threads that run them, so the lines
    // carry none, and counts of 0.
    for (std::size_t i = 0; i < running_count; ++i) {
        events::test_end stopped{running[i], abort.result, 0, 0, 0, nullptr};
        put(tap_test_lines(++number_, stopped, {}, {}));
    }
    put("Bail out! " + std::string(abort.reason) + ": " + std::string(abort.message) + "\n");
    ended_ = true;
}

std::FILE *take_standard_output_for_tap() {
    // Text still buffered belongs to the original output; flushed after dup2 it would go to
    // standard error.
    std::fflush(stdout);
    int tap = dup(STDOUT_FILENO);
    if (tap < 0)
        return nullptr;
    std::FILE *out = fdopen(tap, "w");
    if (out == nullptr) {
        // No stream owns the descriptor yet, so it is closed by hand; further down, fclose(out)
        // closes it together with the stream.
        close(tap);
        return nullptr;
    }
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fclose(out);
        return nullptr;
    }
    return out;
}

} // namespace test_t_internal
