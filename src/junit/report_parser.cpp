/*
 * Reads the plain text report line by line, checks it against the report's grammar and hands each
 * test and run to a `report_listener`. `parser::runs` looks for run headers and passes control to
 * the sequential or the parallel reader, which call `test` for each start line and then read the
 * summaries. `test` collects lines until `before_verdict` finds that test's own verdict, and
 * `sort_output` then splits the text into the test's own output and its failure blocks. The line
 * reader only moves forward, and a line that breaks the grammar ends the reading with an
 * exception. A listener sees `run_started`, the run's tests, then `run_ended`.
 */
#include "report_parser.hpp"

#include "line_scanner.hpp"
#include "report_lines.hpp"
#include "test_t_core.h"

#include <functional>
#include <optional>

namespace test_t_junit {

namespace {

namespace report_lines = test_t_internal::report_lines;

// Ends in a space, so that what follows it on a start line is the bare description.
constexpr std::string_view run_marker = "====== RUN ";
// Ties this copy to the shared marker: a change there stops the build instead of leaving start
// lines unrecognised.
static_assert(run_marker.substr(0, report_lines::run_marker.size()) == report_lines::run_marker);

// Where a run's lines come from: the calling thread of a sequential run, or
// one worker of a parallel run, whose lines name it.
struct origin {
    // The defaults describe a sequential run, whose lines carry no thread, so `worker` counts only
    // when `parallel` is set.
    bool parallel = false;
    long worker = 0;

    std::string on_thread() const { return " on thread[" + std::to_string(worker) + "]"; }
};

bool ends_with(std::string_view text, std::string_view end) {
    // The size is tested first because the subtraction would wrap around for a text shorter than
    // `end`.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "========== Running %lu tests."
bool is_sequential_header(std::string_view line) {
    // The count is parsed to prove the line's format and then dropped; the tests themselves are
    // counted by reading them.
    unsigned long count = 0;
    return line_scanner(line)
        .literal(report_lines::rule)
        .literal(" Running ")
        .count(count)
        .literal(" tests.")
        .at_end();
}

// "========== Running tests on thread[%ld] ========== ==threadID== %ld "
std::optional<long> worker_header(std::string_view line) {
    long worker = 0;
    // Has to be a number for the line to match, but only the worker's index is returned.
    long id = 0;
    bool matched = line_scanner(line)
                       .literal(report_lines::rule)
                       .literal(" Running tests on thread[")
                       .signed_number(worker)
                       .literal("] ")
                       .literal(report_lines::rule)
                       .literal(" ==threadID== ")
                       .signed_number(id)
                       .literal(" ")
                       .at_end();
    return matched ? std::optional<long>(worker) : std::nullopt;
}

// "========== Running tests on %ld threads"
std::optional<long> parallel_header(std::string_view line) {
    long threads = 0;
    bool matched = line_scanner(line)
                       .literal(report_lines::rule)
                       .literal(" Running tests on ")
                       .signed_number(threads)
                       .literal(" threads")
                       .at_end();
    return matched ? std::optional<long>(threads) : std::nullopt;
}

// A line that only a run writes, about a test or the run's verdict.
bool is_verdict_line(std::string_view line) {
    for (std::string_view marker : {report_lines::run_marker, report_lines::done_marker,
                                    report_lines::fail_marker, report_lines::pass_marker}) {
        // The marker has to be followed by a space, so a line that is the marker alone is no
        // verdict; the size test keeps the index inside the line.
        if (line.substr(0, marker.size()) == marker && line.size() > marker.size() &&
            line[marker.size()] == ' ')
            return true;
    }
    return false;
}

// The test function that an expectation's pass or fail line names:
// "---------- 1 test <verdict> from <function> ".
std::optional<std::string_view> expectation_function(std::string_view line,
                                                     std::string_view start) {
    // Two characters beyond `start` are the least that can match: one of the function's name and
    // the closing space.
    if (line.substr(0, start.size()) != start || line.size() < start.size() + 2 ||
        line.back() != ' ')
        return std::nullopt;
    // Drops the closing space: after `start`, "f " gives "f". The result is a view into `line` and
    // lives no longer than its text.
    return line.substr(start.size(), line.size() - start.size() - 1);
}

// Sorts what a test wrote between its start line and its verdict: the lines
// of its checks and its skip go, its own lines stay in `result.output`. Each
// fail line closes the failure block that the same expectation wrote just
// before it: from the line that ends in "<function>(): Failure" to the blank
// line that ends the block, which goes to `result.failure_blocks`. A pass
// line and the skip notice are each followed by a blank line of their own.
// Lines are found by their offsets, so a test of many short lines costs no
// more than its text.
void sort_output(std::string_view output, test_case &result, bool with_text) {
    // Relies on `keep` having ended every stored line with a line break, which is also why `next`
    // below can be the line's offset plus its size plus 1.
    auto line_at = [&](std::size_t at) { return output.substr(at, output.find('\n', at) - at); };
    // Built apart from `result.output` because `output` is a view of that very string when `test`
    // calls this function; writing there earlier would destroy the text being read.
    std::string own;
    // Everything before this offset is settled, either copied to `own` or dropped. Searches for a
    // banner or a block header start here, so they cannot reach into lines that an earlier check
    // already claimed.
    std::size_t kept_from = 0;
    // The framework's lines from `first` to `next` leave the output, and the
    // blank line behind them with `with_blank`.
    auto drop = [&](std::size_t first, std::size_t next, bool with_blank) {
        if (with_text)
            own.append(output.substr(kept_from, first - kept_from));
        // Takes one blank line at most; a second one was written by the test and stays.
        if (with_blank && next < output.size() && output[next] == '\n')
            ++next;
        kept_from = next;
        // The caller goes on from here, so the loop never looks again at a dropped line.
        return next;
    };
    for (std::size_t at = 0; at < output.size();) {
        std::string_view line = line_at(at);
        const std::size_t next = at + line.size() + 1;
        if (expectation_function(line, report_lines::pass_start)) {
            at = drop(at, next, true);
            continue;
        }
        if (ends_with(line, report_lines::skip_end)) {
            std::size_t banner = at;
            // Runs through the line at `at` itself and does not stop at the first hit, so the
            // banner nearest to the notice's end wins. Earlier text that looks like a banner stays
            // in the output, and a notice on a single line is found as well. With no banner, only
            // the line at `at` goes.
            for (std::size_t first = kept_from; first <= at;) {
                std::string_view candidate = line_at(first);
                if (candidate.substr(0, report_lines::skip_banner.size()) ==
                    report_lines::skip_banner)
                    banner = first;
                first += candidate.size() + 1;
            }
            result.skipped = true;
            at = drop(banner, next, true);
            continue;
        }
        std::optional<std::string_view> function =
            expectation_function(line, report_lines::fail_start);
        if (!function) {
            // The line belongs to the test so far, but it is not copied yet: a later fail line or
            // skip notice may still claim it as part of its block.
            at = next;
            continue;
        }
        // Without a matching header only the fail line itself is dropped, and no block is
        // recorded.
        std::size_t block_start = at;
        std::string header_end = std::string(*function) + std::string(report_lines::failure_end);
        // Goes forward from the unsettled text and takes the first header that names the same
        // function, so lines of the values that resemble a header stay inside the block.
        for (std::size_t first = kept_from; first < at;) {
            std::string_view candidate = line_at(first);
            if (ends_with(candidate, header_end)) {
                // The block ends before the fail line, and before the blank
                // line above it unless that is the header itself.
                std::size_t end = at - 1;
                // For "H\nv\n\n" with the fail line at offset 5, `end` starts at 4, the break at
                // offset 3 shows a blank line, and `end` becomes 3: the block is "H\nv", without a
                // closing line break.
                if (end > first && output[end - 1] == '\n')
                    --end;
                if (with_text)
                    result.failure_blocks.emplace_back(output.substr(first, end - first));
                block_start = first;
                break;
            }
            first += candidate.size() + 1;
        }
        // Unlike a pass line, a fail line has no blank line of its own behind it, so one that
        // follows is kept as the test's output.
        at = drop(block_start, next, false);
    }
    if (with_text) {
        // What follows the last dropped line is still uncopied, and for a test without checks that
        // is the whole text.
        own.append(output.substr(kept_from));
        result.output = std::move(own);
    }
}

// What comes before a verdict line that a test's unfinished output line ran
// into (usually nothing), when `line` holds the verdict that starts with
// `marker` and whose rest `rest` accepts.
// (A template: it runs for every line of a test's output.)
template <typename Rest>
std::optional<std::string_view> before_verdict(std::string_view line, std::string_view marker,
                                               const Rest &rest) {
    // Tries each place where the marker occurs, since a test may have printed the marker's text
    // earlier on the same line. An attempt that fails can leave numbers in the variables that
    // `rest` fills, so callers read them only after a match.
    for (std::size_t at = line.find(marker); at != std::string_view::npos;
         at = line.find(marker, at + 1)) {
        line_scanner s(line.substr(at));
        // An empty result means that the verdict began the line, which differs from no verdict at
        // all. The view ends with the reader's current line.
        if (rest(s.literal(marker)))
            return line.substr(0, at);
    }
    return std::nullopt;
}

// Descends through the report's grammar with one line in view and no way back. The reading methods
// start at the first line not yet taken and leave the reader on the line behind their part; an
// exception is the only other way out.
class parser {
  public:
    parser(line_reader &lines, report_listener &listener, bool with_text)
        : lines_(lines), listener_(listener), with_text_(with_text) {}

    // Text around the runs is skipped, so output of other programs may surround them and one input
    // may hold several runs.
    void runs() {
        bool any_run = false;
        bool coloured = false;
        while (!at_end()) {
            std::string_view line = lines_.line();
            if (is_sequential_header(line)) {
                lines_.next();
                listener_.run_started();
                sequential_run();
                any_run = true;
            } else if (std::optional<long> worker = worker_header(line)) {
                // An ordered report starts with thread[0]. Its header is not taken here, because
                // `parallel_run` reads it again as the first of its thread reports.
                if (*worker != 0)
                    fail_here("thread[" + std::to_string(*worker) +
                              "]'s report comes before thread[0]'s");
                listener_.run_started();
                parallel_run();
                any_run = true;
            } else if (parallel_header(line)) {
                // In an ordered report this header stands behind the thread reports, where
                // `parallel_run` takes it; met first, it means that there are no separate thread
                // reports to read.
                fail_here("a parallel run whose threads wrote into one another's lines: only "
                          "the report of an ordered run (-o) can be read");
            } else {
                // Before the first run such a line is skipped like other foreign text; after a run
                // it puts that run's end in doubt.
                if (any_run && is_verdict_line(line))
                    throw report_contradiction(
                        lines_.index() + 1,
                        "a test's verdict line after the end of its run: a test body printed "
                        "lines of the report (\"" +
                            std::string(line.substr(0, 80)) + "\")");
                // Remembered until the end of the input, because it only matters when no plain run
                // turns up: it then gives the more helpful message.
                coloured = coloured || line.find("\033[0;32m==========\033[0m Running") !=
                                           std::string_view::npos;
                lines_.next();
            }
        }
        if (!any_run) {
            if (coloured)
                throw report_error(0, "the report is coloured: only a plain report (-u) can "
                                      "be read");
            throw report_error(0, "no test_t report in the input");
        }
    }

  private:
    bool at_end() const { return lines_.at_end(); }

    [[noreturn]] void fail_at(std::size_t index, const std::string &what) const {
        throw report_error(index + 1, what);
    }
    [[noreturn]] void fail_here(const std::string &what) const { fail_at(lines_.index(), what); }

    [[noreturn]] void unexpected(const std::string &expected) const {
        // Only the quotation is cut to 80 bytes; the verdict test below looks at the full line.
        std::string_view line = lines_.line().substr(0, 80);
        // A test's verdict comes once: a second one is a line that a test
        // body printed, and the report cannot say which one is true.
        if (is_verdict_line(lines_.line()))
            throw report_contradiction(lines_.index() + 1,
                                       "expected " + expected + ", found the verdict line \"" +
                                           std::string(line) +
                                           "\": a test body printed lines of the report");
        fail_here("expected " + expected + ", found \"" + std::string(line) + "\"");
    }

    // The report must still have a line, which is then lines_.line().
    void need(const std::string &expected) const {
        if (at_end())
            fail_at(lines_.index() == 0 ? 0 : lines_.index() - 1,
                    "the report ends where it should go on with " + expected);
    }

    // Takes the next line when `matches` accepts it.
    bool take_if(const std::function<bool(std::string_view)> &matches) {
        // The end of the input counts as no match, so an optional part may be missing at the very
        // end.
        if (at_end() || !matches(lines_.line()))
            return false;
        lines_.next();
        return true;
    }

    void expect(const std::string &expected, const std::function<bool(std::string_view)> &matches) {
        need(expected);
        if (!matches(lines_.line()))
            unexpected(expected);
        lines_.next();
    }

    void sequential_run() {
        const origin from;
        std::int64_t elapsed_ns = 0;
        for (;;) {
            need("a test or the run's summary");
            std::string_view line = lines_.line();
            if (line.substr(0, run_marker.size()) == run_marker) {
                // Copied before `next()`, which ends the view. The start line has to be taken
                // before `test` is called, since `test` derives its position from that.
                std::string description(line.substr(run_marker.size()));
                lines_.next();
                test(std::move(description), from);
                continue;
            }
            bool summary = line_scanner(line)
                               .literal(report_lines::rule)
                               .literal(" ")
                               .count(ignored_)
                               .literal(" tests ran. (")
                               .elapsed(elapsed_ns)
                               .literal(" total)")
                               .at_end();
            if (!summary)
                unexpected("a test or the run's summary");
            lines_.next();
            break;
        }
        // Comes before `run_ended`, because the failures outside any test still reach the listener
        // as a test of this run.
        run_end();
        listener_.run_ended(elapsed_ns);
    }

    void parallel_run() {
        // The number of thread reports read so far, and thus the index that the next one must
        // have.
        long workers = 0;
        for (;; ++workers) {
            need("thread[" + std::to_string(workers) + "]'s report or the run header");
            std::string_view line = lines_.line();
            if (std::optional<long> threads = parallel_header(line)) {
                // Reports of thread[0] to thread[2] leave `workers` at 3, so the header must say 3
                // threads; another number means that a report is absent or surplus.
                if (*threads != workers)
                    fail_here("a run on " + std::to_string(*threads) + " threads with " +
                              std::to_string(workers) + " thread reports");
                lines_.next();
                break;
            }
            std::optional<long> worker = worker_header(line);
            if (!worker || *worker != workers)
                unexpected("thread[" + std::to_string(workers) + "]'s report");
            lines_.next();
            worker_block(origin{true, workers});
        }
        need("the run's summary");
        std::int64_t elapsed_ns = 0;
        bool summary = line_scanner(lines_.line())
                           .literal(report_lines::rule)
                           .literal(" ")
                           .count(ignored_)
                           .literal(" tests ran on ")
                           .signed_number(ignored_signed_)
                           .literal(" threads. (")
                           .elapsed(elapsed_ns)
                           .literal(" total)")
                           .at_end_or(" ");
        if (!summary)
            fail_here("the run header is not followed by the run's summary: only the report of "
                      "an ordered run (-o) can be read");
        lines_.next();
        run_end();
        listener_.run_ended(elapsed_ns);
    }

    void worker_block(const origin &from) {
        const std::string on_thread = from.on_thread();
        for (;;) {
            need("a test or the thread's summary");
            std::string_view line = lines_.line();
            // The size test also protects the subtraction below. The marker's last space can serve
            // as the first of the suffix: "====== RUN on thread[0]" has 23 characters and passes
            // both text tests, but 11 + 13 is 24, and 23 - 24 would wrap around.
            if (line.substr(0, run_marker.size()) == run_marker && ends_with(line, on_thread) &&
                line.size() > run_marker.size() + on_thread.size()) {
                std::string description(line.substr(
                    run_marker.size(), line.size() - run_marker.size() - on_thread.size()));
                lines_.next();
                test(std::move(description), from);
                continue;
            }
            // Parsed only to check the line; the run's time comes from the summary of the whole
            // run.
            std::int64_t elapsed = 0;
            bool summary = line_scanner(line)
                               .literal(report_lines::rule)
                               .literal(" ")
                               .count(ignored_)
                               .literal(" tests ran" + on_thread + ". (")
                               .elapsed(elapsed)
                               .literal(" total)")
                               .at_end_or(" ");
            if (!summary)
                unexpected("a test or the thread's summary");
            lines_.next();
            break;
        }
        expect("the thread's PASS line", [&](std::string_view line) {
            return line_scanner(line)
                .literal(report_lines::pass_marker)
                .literal(" ")
                .count(ignored_)
                .literal(" tests passed" + on_thread)
                .at_end();
        });
        // Present only when tests of this thread failed, so its absence is no error.
        bool has_failures = take_if([&](std::string_view line) {
            return line_scanner(line)
                .literal(report_lines::fail_marker)
                .literal(" ")
                .count(ignored_)
                .literal(" tests failed" + on_thread + ", listed below:")
                .at_end();
        });
        if (has_failures)
            failed_list(", on thread[" + std::to_string(from.worker) + "]");
    }

    // The summary's PASS line, when tests failed the list and the
    // failed-total line, and the count of the failures that no test owned.
    void run_end() {
        // The order is that of the report: the count of outside failures stands behind the
        // verdicts, whether or not tests failed.
        run_verdicts();
        failed_outside();
    }

    // Expectations that failed outside any test fail the run: they become a
    // failed test of their own, as in the program's own JUnit file.
    void failed_outside() {
        unsigned long failures = 0;
        // The line is optional, and `failures` holds a usable number only when it was taken.
        if (!take_if([&](std::string_view line) {
                return line_scanner(line)
                    .count(failures)
                    .literal(" expectations failed outside any test")
                    .at_end();
            }))
            return;
        test_case outside;
        outside.description = "outside any test";
        // `position` stays 0, the same as a first test may have, so listeners have to order this
        // entry by the flag.
        outside.outside = true;
        outside.failed = true;
        outside.failed_expectations = failures;
        if (with_text_)
            outside.failure_blocks.push_back(std::to_string(failures) +
                                             " expectations failed outside any test");
        listener_.test_read(outside);
    }

    void run_verdicts() {
        expect("the run's PASS line", [&](std::string_view line) {
            return line_scanner(line)
                .literal(report_lines::pass_marker)
                .literal(" ")
                .count(ignored_)
                .literal(" tests")
                .at_end();
        });
        bool has_failures = take_if([&](std::string_view line) {
            return line_scanner(line)
                .literal(report_lines::fail_marker)
                .literal(" ")
                .count(ignored_)
                .literal(" tests, listed below:")
                .at_end();
        });
        if (!has_failures)
            return;
        // The run's list covers tests of all threads, so an empty ending accepts each entry
        // whatever it ends in.
        failed_list("");
        expect("an empty line", [](std::string_view line) { return line.empty(); });
        expect("the failed-total line", [&](std::string_view line) {
            return line_scanner(line)
                .signed_number(ignored_signed_)
                .literal(" FAILED TESTS ")
                .at_end();
        });
    }

    void failed_list(const std::string &entry_end) {
        for (;;) {
            need("a failed test or the end of the list");
            std::string_view line = lines_.line();
            // Only the bare rule closes the list; a summary line also begins with it but goes on.
            if (line == report_lines::rule) {
                lines_.next();
                return;
            }
            // Entries are checked for their form and not stored, as `test` has already recorded
            // each failure from the test's own fail line.
            if (line.substr(0, report_lines::fail_marker.size() + 1) !=
                    std::string(report_lines::fail_marker) + " " ||
                !ends_with(line, entry_end))
                unexpected("a failed test or the end of the list");
            lines_.next();
        }
    }

    // A line of the test's own output.
    void keep(std::string_view line, std::string &output) const {
        if (!with_text_)
            return;
        // One growth for the line and its break: a long line would
        // otherwise be copied twice.
        output.reserve(output.size() + line.size() + 1);
        output += line;
        // Added even to text that a verdict ran into, so that `sort_output` can rely on every
        // stored line having a break.
        output += '\n';
    }

    void test(std::string description, const origin &from);

    line_reader &lines_;
    report_listener &listener_;
    const bool with_text_;
    // Numbers of the summaries, which a converted report does not need.
    unsigned long ignored_ = 0;
    long ignored_signed_ = 0;
};

// Expects the start line to be taken already and reads up to the blank line behind the done line.
// A verdict counts only when it repeats this test's description and, in a parallel run, its
// thread; other lines that look like verdicts are kept as output.
void parser::test(std::string description, const origin &from) {
    // The index of the start line just taken, kept so that a report that breaks off names the test
    // that never finished.
    const std::size_t start = lines_.index() - 1;
    const std::string on_thread = from.on_thread();
    test_case result;
    unsigned long failures = 0;
    unsigned long passed = 0;
    std::int64_t elapsed = 0;
    long failed_on_thread = 0;
    auto failure_line = [&](line_scanner &s) {
        s.literal(" ")
            .count(failures)
            .literal(report_lines::tests_failed_from)
            .literal(description);
        if (!from.parallel)
            return s.at_end();
        return s.literal(on_thread + ", ")
            .signed_number(failed_on_thread)
            .literal(" tests failed" + on_thread)
            .at_end();
    };
    auto done_line = [&](line_scanner &s) {
        s.literal(" ")
            .count(passed)
            .literal(report_lines::tests_passed_from)
            .literal(description)
            .literal(" (")
            .elapsed(elapsed)
            .literal(")");
        if (from.parallel)
            s.literal(", on thread[" + std::to_string(from.worker) + "]");
        return s.at_end();
    };
    std::string &output = result.output;
    for (;;) {
        if (at_end())
            fail_at(start, "the report ends inside the test that starts here: the program "
                           "stopped before the test's verdict");
        std::string_view line = lines_.line();
        if (std::optional<std::string_view> before =
                before_verdict(line, report_lines::fail_marker, failure_line)) {
            // Has to happen before `next()`: the text in front of the verdict is a view into the
            // current line.
            if (!before->empty())
                keep(*before, output);
            result.failed = true;
            result.failed_expectations = failures;
            lines_.next();
            std::optional<std::string_view> done;
            if (!at_end())
                done = before_verdict(lines_.line(), report_lines::done_marker, done_line);
            // A failed test writes its fail line and then its done line with nothing between, so
            // the latter must begin the very next line. `need` throws when the input has ended,
            // and `unexpected` for any other line.
            if (!done || !done->empty()) {
                need("the test's done line");
                unexpected("the test's done line");
            }
            lines_.next();
            break;
        }
        if (std::optional<std::string_view> before =
                before_verdict(line, report_lines::done_marker, done_line)) {
            if (!before->empty())
                keep(*before, output);
            lines_.next();
            break;
        }
        keep(line, output);
        lines_.next();
    }
    expect("the empty line after the test's done line",
           [](std::string_view line) { return line.empty(); });
    // Moved only now, because both matchers above compare with `description` by reference up to
    // the done line.
    result.description = std::move(description);
    result.elapsed_ns = elapsed;
    sort_output(output, result, with_text_);
    // A test can fail a check and then skip; it counts as failed, so the two flags are never set
    // together.
    if (result.failed)
        result.skipped = false;
    long number = extract_num__f(result.description.c_str());
    // A negative number would turn into a huge position when cast to the unsigned type, so it
    // becomes 0.
    result.position = number < 0 ? 0 : static_cast<std::size_t>(number);
    // The listener may move the strings out of `result`, which is not used afterwards.
    listener_.test_read(result);
}

// Keeps every run whole, for the callers that want the report in memory.
class collector : public report_listener {
  public:
    // Gives `runs.back()` its element; the parser makes this call before the run's first test.
    void run_started() override { runs.emplace_back(); }
    void test_read(test_case &test) override { runs.back().cases.push_back(std::move(test)); }
    void run_ended(std::int64_t elapsed_ns) override { runs.back().elapsed_ns = elapsed_ns; }

    std::vector<test_run> runs;
};

} // namespace

// The listener is called while the input is still being read, so it may hold tests and whole runs
// when an exception leaves this function. A caller that wants all or nothing must wait for the
// return before using them.
void read_report(line_reader &lines, report_listener &listener, bool with_text) {
    parser(lines, listener, with_text).runs();
}

std::vector<test_run> parse_report(std::string_view text) {
    line_reader lines(text);
    collector runs;
    read_report(lines, runs);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return; without it every run would be copied. The runs' `name` is left empty for the caller.
    return std::move(runs.runs);
}

} // namespace test_t_junit
