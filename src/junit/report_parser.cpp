#include "report_parser.hpp"

#include "line_scanner.hpp"

#include <functional>
#include <optional>

namespace test_t_junit {

namespace {

constexpr std::string_view failure_header_end = "(): Failure";
constexpr std::string_view run_marker = "====== RUN ";

// Where a run's lines come from: the calling thread of a sequential run, or
// one worker of a parallel run, whose lines name it.
struct origin {
    bool parallel = false;
    long worker = 0;

    std::string on_thread() const { return " on thread[" + std::to_string(worker) + "]"; }
};

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == text.size() ? end : end + 1);
    }
    return lines;
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "========== Running %lu tests."
bool is_sequential_header(std::string_view line) {
    unsigned long count = 0;
    return line_scanner(line)
        .literal("========== Running ")
        .count(count)
        .literal(" tests.")
        .at_end();
}

// "========== Running tests on thread[%ld] ========== ==threadID== %ld "
std::optional<long> worker_header(std::string_view line) {
    long worker = 0;
    long id = 0;
    bool matched = line_scanner(line)
                       .literal("========== Running tests on thread[")
                       .signed_number(worker)
                       .literal("] ========== ==threadID== ")
                       .signed_number(id)
                       .literal(" ")
                       .at_end();
    return matched ? std::optional<long>(worker) : std::nullopt;
}

// "========== Running tests on %ld threads"
std::optional<long> parallel_header(std::string_view line) {
    long threads = 0;
    bool matched = line_scanner(line)
                       .literal("========== Running tests on ")
                       .signed_number(threads)
                       .literal(" threads")
                       .at_end();
    return matched ? std::optional<long>(threads) : std::nullopt;
}

// Lines [first, last) joined by line breaks.
std::string joined(const std::vector<std::string_view> &lines, std::size_t first,
                   std::size_t last) {
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        if (i != first)
            text += '\n';
        text += lines[i];
    }
    return text;
}

// The test function that an expectation's pass or fail line names:
// "---------- 1 test <verdict> from <function> ".
std::optional<std::string_view> expectation_function(std::string_view line,
                                                     std::string_view start) {
    if (line.substr(0, start.size()) != start || line.size() < start.size() + 2 ||
        line.back() != ' ')
        return std::nullopt;
    return line.substr(start.size(), line.size() - start.size() - 1);
}

// Each fail line closes the failure block that the same expectation wrote
// just before it: from the line that ends in "<function>(): Failure" to the
// blank line that ends the block. Output of the test before the block is
// not part of it.
std::vector<std::string> failure_blocks(const std::vector<std::string_view> &body) {
    std::vector<std::string> blocks;
    std::size_t since_last_expectation = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        std::optional<std::string_view> function =
            expectation_function(body[i], "---------- 1 test failed from ");
        if (!function) {
            if (expectation_function(body[i], "---------- 1 test passed from "))
                since_last_expectation = i + 1;
            continue;
        }
        std::string header_end = std::string(*function) + std::string(failure_header_end);
        for (std::size_t first = since_last_expectation; first < i; ++first) {
            if (ends_with(body[first], header_end)) {
                std::size_t last = i;
                if (last > first + 1 && body[last - 1].empty())
                    --last;
                blocks.push_back(joined(body, first, last));
                break;
            }
        }
        since_last_expectation = i + 1;
    }
    return blocks;
}

// What comes before a verdict line that a test's unfinished output line ran
// into (usually nothing), when `line` holds the verdict that starts with
// `marker` and whose rest `rest` accepts.
std::optional<std::string_view> before_verdict(std::string_view line, std::string_view marker,
                                               const std::function<bool(line_scanner &)> &rest) {
    for (std::size_t at = line.find(marker); at != std::string_view::npos;
         at = line.find(marker, at + 1)) {
        line_scanner s(line.substr(at));
        if (rest(s.literal(marker)))
            return line.substr(0, at);
    }
    return std::nullopt;
}

class parser {
  public:
    explicit parser(std::string_view text) : text_(text), lines_(split_lines(text)) {}

    std::vector<test_run> runs() {
        std::vector<test_run> result;
        while (!at_end()) {
            std::string_view line = lines_[next_];
            if (is_sequential_header(line)) {
                ++next_;
                result.push_back(sequential_run());
            } else if (std::optional<long> worker = worker_header(line)) {
                if (*worker != 0)
                    fail_here("thread[" + std::to_string(*worker) +
                              "]'s report comes before thread[0]'s");
                result.push_back(parallel_run());
            } else if (parallel_header(line)) {
                fail_here("a parallel run whose threads wrote into one another's lines: only "
                          "the report of an ordered run (-o) can be read");
            } else {
                ++next_;
            }
        }
        if (result.empty()) {
            if (text_.find("\033[0;32m==========\033[0m Running") != std::string_view::npos)
                throw report_error(0, "the report is coloured: only a plain report (-u) can "
                                      "be read");
            throw report_error(0, "no test_t report in the input");
        }
        return result;
    }

  private:
    bool at_end() const { return next_ == lines_.size(); }

    [[noreturn]] void fail_at(std::size_t index, const std::string &what) const {
        throw report_error(index + 1, what);
    }
    [[noreturn]] void fail_here(const std::string &what) const { fail_at(next_, what); }

    [[noreturn]] void unexpected(const std::string &expected) const {
        std::string_view line = lines_[next_].substr(0, 80);
        fail_here("expected " + expected + ", found \"" + std::string(line) + "\"");
    }

    // The next line, which the report must still have.
    std::string_view take(const std::string &expected) {
        if (at_end())
            fail_at(lines_.size() == 0 ? 0 : lines_.size() - 1,
                    "the report ends where it should go on with " + expected);
        return lines_[next_++];
    }

    // Takes the next line when `matches` accepts it.
    bool take_if(const std::function<bool(std::string_view)> &matches) {
        if (at_end() || !matches(lines_[next_]))
            return false;
        ++next_;
        return true;
    }

    void expect(const std::string &expected, const std::function<bool(std::string_view)> &matches) {
        if (at_end())
            take(expected);
        if (!matches(lines_[next_]))
            unexpected(expected);
        ++next_;
    }

    test_run sequential_run() {
        test_run run;
        const origin from;
        for (;;) {
            if (at_end())
                take("a test or the run's summary");
            std::string_view line = lines_[next_];
            if (line.substr(0, run_marker.size()) == run_marker) {
                ++next_;
                run.cases.push_back(test(std::string(line.substr(run_marker.size())), from));
                continue;
            }
            bool summary = line_scanner(line)
                               .literal("========== ")
                               .count(ignored_)
                               .literal(" tests ran. (")
                               .elapsed(run.elapsed_ns)
                               .literal(" total)")
                               .at_end();
            if (!summary)
                unexpected("a test or the run's summary");
            ++next_;
            break;
        }
        run_end();
        return run;
    }

    test_run parallel_run() {
        test_run run;
        long workers = 0;
        for (;; ++workers) {
            if (at_end())
                take("thread[" + std::to_string(workers) + "]'s report or the run header");
            std::string_view line = lines_[next_];
            if (std::optional<long> threads = parallel_header(line)) {
                if (*threads != workers)
                    fail_here("a run on " + std::to_string(*threads) + " threads with " +
                              std::to_string(workers) + " thread reports");
                ++next_;
                break;
            }
            std::optional<long> worker = worker_header(line);
            if (!worker || *worker != workers)
                unexpected("thread[" + std::to_string(workers) + "]'s report");
            ++next_;
            worker_block(origin{true, workers}, run);
        }
        if (at_end())
            take("the run's summary");
        bool summary = line_scanner(lines_[next_])
                           .literal("========== ")
                           .count(ignored_)
                           .literal(" tests ran on ")
                           .signed_number(ignored_signed_)
                           .literal(" threads. (")
                           .elapsed(run.elapsed_ns)
                           .literal(" total)")
                           .at_end_or(" ");
        if (!summary)
            fail_here("the run header is not followed by the run's summary: only the report of "
                      "an ordered run (-o) can be read");
        ++next_;
        run_end();
        return run;
    }

    void worker_block(const origin &from, test_run &run) {
        const std::string on_thread = from.on_thread();
        for (;;) {
            if (at_end())
                take("a test or the thread's summary");
            std::string_view line = lines_[next_];
            if (line.substr(0, run_marker.size()) == run_marker && ends_with(line, on_thread) &&
                line.size() > run_marker.size() + on_thread.size()) {
                ++next_;
                std::string_view description = line.substr(
                    run_marker.size(), line.size() - run_marker.size() - on_thread.size());
                run.cases.push_back(test(std::string(description), from));
                continue;
            }
            std::int64_t elapsed = 0;
            bool summary = line_scanner(line)
                               .literal("========== ")
                               .count(ignored_)
                               .literal(" tests ran" + on_thread + ". (")
                               .elapsed(elapsed)
                               .literal(" total)")
                               .at_end_or(" ");
            if (!summary)
                unexpected("a test or the thread's summary");
            ++next_;
            break;
        }
        expect("the thread's PASS line", [&](std::string_view line) {
            return line_scanner(line)
                .literal("===== PASS ")
                .count(ignored_)
                .literal(" tests passed" + on_thread)
                .at_end();
        });
        bool has_failures = take_if([&](std::string_view line) {
            return line_scanner(line)
                .literal("===== FAIL ")
                .count(ignored_)
                .literal(" tests failed" + on_thread + ", listed below:")
                .at_end();
        });
        if (has_failures)
            failed_list(", on thread[" + std::to_string(from.worker) + "]");
    }

    // The summary's PASS line and, when tests failed, the list and the
    // failed-total line.
    void run_end() {
        expect("the run's PASS line", [&](std::string_view line) {
            return line_scanner(line)
                .literal("===== PASS ")
                .count(ignored_)
                .literal(" tests")
                .at_end();
        });
        bool has_failures = take_if([&](std::string_view line) {
            return line_scanner(line)
                .literal("===== FAIL ")
                .count(ignored_)
                .literal(" tests, listed below:")
                .at_end();
        });
        if (!has_failures)
            return;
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
            std::string_view line = take("a failed test or the end of the list");
            if (line == "==========")
                return;
            if (line.substr(0, 11) != "===== FAIL " || !ends_with(line, entry_end)) {
                --next_;
                unexpected("a failed test or the end of the list");
            }
        }
    }

    test_case test(std::string description, const origin &from);

    std::string_view text_;
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    // Numbers of the summaries, which a converted report does not need.
    unsigned long ignored_ = 0;
    long ignored_signed_ = 0;
};

test_case parser::test(std::string description, const origin &from) {
    const std::size_t start = next_ - 1;
    const std::string on_thread = from.on_thread();
    test_case result;
    unsigned long failures = 0;
    unsigned long passed = 0;
    std::int64_t elapsed = 0;
    long failed_on_thread = 0;
    auto failure_line = [&](line_scanner &s) {
        s.count(failures).literal(" tests failed from ").literal(description);
        if (!from.parallel)
            return s.at_end();
        return s.literal(on_thread + ", ")
            .signed_number(failed_on_thread)
            .literal(" tests failed" + on_thread)
            .at_end();
    };
    auto done_line = [&](line_scanner &s) {
        s.count(passed)
            .literal(" tests passed from ")
            .literal(description)
            .literal(" (")
            .elapsed(elapsed)
            .literal(")");
        if (from.parallel)
            s.literal(", on thread[" + std::to_string(from.worker) + "]");
        return s.at_end();
    };
    std::vector<std::string_view> body;
    for (;;) {
        if (at_end())
            fail_at(start, "the report ends inside the test that starts here: the program "
                           "stopped before the test's verdict");
        std::string_view line = lines_[next_++];
        if (std::optional<std::string_view> before =
                before_verdict(line, "===== FAIL ", failure_line)) {
            if (!before->empty())
                body.push_back(*before);
            result.failed = true;
            result.failed_expectations = failures;
            std::optional<std::string_view> done;
            if (!at_end())
                done = before_verdict(lines_[next_], "===== DONE ", done_line);
            if (!done || !done->empty()) {
                if (at_end())
                    take("the test's done line");
                unexpected("the test's done line");
            }
            ++next_;
            break;
        }
        if (std::optional<std::string_view> before =
                before_verdict(line, "===== DONE ", done_line)) {
            if (!before->empty())
                body.push_back(*before);
            break;
        }
        body.push_back(line);
    }
    expect("the empty line after the test's done line",
           [](std::string_view line) { return line.empty(); });
    result.description = std::move(description);
    result.elapsed_ns = elapsed;
    result.failure_blocks = failure_blocks(body);
    for (std::string_view line : body) {
        result.output += line;
        result.output += '\n';
    }
    return result;
}

} // namespace

std::vector<test_run> parse_report(std::string_view text) {
    return parser(text).runs();
}

} // namespace test_t_junit
