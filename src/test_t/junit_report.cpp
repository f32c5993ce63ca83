/*
 * Collects one record per test while the tests run, then renders the records as one XML document
 * in memory and writes that to the file in one go. A test's record is built on the thread that
 * runs it, starting in test_started and filled without a lock; test_ended moves it into the shared
 * list under mutex_. The run's end and its abortion both gather the records under that lock and
 * hand them to write, which sorts them, adds failures from outside any test and produces the file.
 * A file that cannot be written is reported to run_status and on standard error.
 */
#include "junit_report.hpp"

#include "counting.hpp"
#include "report_line.hpp"
#include "report_time.hpp"
#include "run_plan.hpp"
#include "run_status.hpp"
#include "test_ids.hpp"
#include "xml_text.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace test_t_internal {

namespace {

using test_t_junit::escape_attribute;
using test_t_junit::escape_text;
using test_t_junit::seconds_text;

// The seconds are widened to 64 bits before the multiplication, so a narrower time_t cannot
// overflow; 2 s and 5 ns give 2000000005.
std::int64_t monotonic_now_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The record of the test that the calling thread runs, with its start.
thread_local std::unique_ptr<junit_report::test_record> building;

struct totals {
    std::size_t tests = 0;
    std::size_t failures = 0;
    std::size_t errors = 0;
    std::size_t skipped = 0;
};

// Counts a record under one verdict at most: an error wins over a failure, a failure over a skip.
// write_case tests in the same order, so the counts match the elements written; change both
// together.
totals totals_of(const std::vector<junit_report::test_record> &records) {
    totals t;
    t.tests = records.size();
    for (const junit_report::test_record &r : records) {
        if (!r.error_type.empty())
            ++t.errors;
        else if (r.failed)
            ++t.failures;
        else if (r.skipped)
            ++t.skipped;
    }
    return t;
}

// The text begins with a space because it is appended straight after a tag name or another
// attribute.
std::string count_attributes(const totals &t, std::int64_t elapsed_ns) {
    return " tests=\"" + std::to_string(t.tests) + "\" failures=\"" + std::to_string(t.failures) +
           "\" errors=\"" + std::to_string(t.errors) + "\" skipped=\"" + std::to_string(t.skipped) +
           "\" time=\"" + seconds_text(elapsed_ns) + "\"";
}

void write_case(std::string &out, const junit_report::test_record &r, const std::string &program) {
    out += "    <testcase name=\"" + escape_attribute(r.id) + "\" classname=\"" +
           escape_attribute(program) + "\" time=\"" + seconds_text(r.elapsed_ns) + "\"";
    bool quiet = r.error_type.empty() && !r.failed && !r.skipped && r.output.empty();
    if (quiet) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    if (!r.error_type.empty()) {
        out += "      <error type=\"" + escape_attribute(r.error_type) + "\" message=\"" +
               escape_attribute(r.error_message) + "\"/>\n";
    } else if (r.failed) {
        out += "      <failure message=\"" + std::to_string(r.failed_expectations) +
               (r.failed_expectations == 1 ? " expectation failed" : " expectations failed") +
               "\">";
        // Blocks are separated by one blank line, with none before the first or after the last.
        for (std::size_t i = 0; i < r.failure_blocks.size(); ++i) {
            if (i != 0)
                out += "\n\n";
            out += escape_text(r.failure_blocks[i]);
        }
        out += "</failure>\n";
    } else if (r.skipped) {
        out += "      <skipped/>\n";
    }
    if (!r.output.empty())
        out += "      <system-out>" + escape_text(without_colour(r.output)) + "</system-out>\n";
    out += "    </testcase>\n";
}

} // namespace

// Removes only sequences of escape, '[', digits or semicolons, and 'm'; any other escape character
// stays in the text. In "\033[32mok\033[0m" the first 'm' is at index 4, so copying resumes at 5,
// takes "ok" up to the escape at 7, and ends after the last 'm'.
std::string without_colour(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    // A run's whole output passes here: the text between escape characters
    // is copied a run at a time.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t escape = text.find('\033', i);
        if (escape == std::string_view::npos)
            escape = text.size();
        plain.append(text.substr(i, escape - i));
        i = escape;
        if (i == text.size())
            break;
        if (i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t end = text.find('m', i + 2);
            if (end != std::string_view::npos &&
                text.substr(i + 2, end - i - 2).find_first_not_of("0123456789;") ==
                    std::string_view::npos) {
                i = end + 1;
                continue;
            }
        }
        // Not a colour sequence: the escape character itself is copied and stepped over, otherwise
        // the next search would find it again and the loop would never end.
        plain += text[i];
        ++i;
    }
    return plain;
}

std::string junit_file_text(const std::string &program, std::int64_t elapsed_ns,
                            const std::vector<junit_report::test_record> &records) {
    // The file has a single suite, so the same totals serve both the outer and the inner element.
    std::string counts = count_attributes(totals_of(records), elapsed_ns);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuites" + counts + ">\n";
    out += "  <testsuite name=\"" + escape_attribute(program) + "\"" + counts + ">\n";
    for (const junit_report::test_record &r : records)
        write_case(out, r, program);
    out += "  </testsuite>\n</testsuites>\n";
    return out;
}

junit_report::junit_report(std::string path, std::string program)
    : path_(std::move(path)), program_(std::move(program)) {}

void junit_report::run_started(std::size_t) {
    run_start_ns_ = monotonic_now_ns();
}

void junit_report::test_started(const char *description) {
    building = std::make_unique<test_record>();
    building->started_ns = monotonic_now_ns();
    const planned_test *planned = planned_test_running;
    if (planned != nullptr && planned->id != nullptr) {
        building->id = planned->id;
        building->order = planned->position;
    } else {
        // Without a planned id the order stays 0, so such records keep their relative places in
        // the stable sort.
        building->id = name_of(description == nullptr ? "" : description);
    }
    {
        // The record becomes visible to run_aborted here, so the id, order and start time that it
        // reads must be set before this point.
        std::lock_guard<std::mutex> hold(mutex_);
        running_.push_back(building.get());
    }
    // The test's own lines, from here to its verdict.
    report_copy = &building->output;
}

// On a thread that has no record of its own the block is dropped.
void junit_report::expectation_failed(std::string_view block) {
    if (building)
        building->failure_blocks.emplace_back(block);
}

void junit_report::test_skipped() {
    if (building)
        building->skipped = true;
}

void junit_report::test_ended(const events::test_result &result) {
    // The pointer leads into the record's output, so it is cleared before the record is moved away
    // and destroyed.
    report_copy = nullptr;
    if (!building)
        return;
    building->elapsed_ns = result.elapsed_ns;
    building->failed = result.failed;
    building->failed_expectations = result.failed_expectations;
    // Both lists change under one hold of the lock, so an abortion finds this test either running
    // or ended, never in both or neither. The pointer leaves running_ before the record it points
    // to is freed.
    std::lock_guard<std::mutex> hold(mutex_);
    running_.erase(std::remove(running_.begin(), running_.end(), building.get()), running_.end());
    ended_.push_back(std::move(*building));
    building.reset();
}

void junit_report::run_ended() {
    std::vector<test_record> records;
    {
        // The lock is released before write is called, since write takes the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> hold(mutex_);
        records = std::move(ended_);
        ended_.clear();
    }
    write(std::move(records));
}

void junit_report::run_aborted(const char *type, const std::string &message) {
    // The tests still running may hold the lock for a moment only: it guards
    // no test code.
    std::vector<test_record> records;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Copied, not moved: if run_ended gets to write first, its file still has every ended
        // test.
        records = ended_;
        for (const test_record *r : running_) {
            // Only fields that stay fixed once the test is listed are copied. Its output, failure
            // blocks and flags may be changing on the test's thread, which takes no lock for them.
            test_record stopped;
            stopped.id = r->id;
            stopped.order = r->order;
            stopped.elapsed_ns = monotonic_now_ns() - r->started_ns;
            // A non-empty type is what marks the record as an error; with an empty one the test
            // would be written as a pass.
            stopped.error_type = type;
            stopped.error_message = message;
            records.push_back(std::move(stopped));
        }
    }
    write(std::move(records));
}

void junit_report::write(std::vector<test_record> records) {
    {
        // The end of the run and its abortion (a termination signal, on the
        // guard's watch) may meet: the first one writes.
        std::lock_guard<std::mutex> hold(mutex_);
        if (written_)
            return;
        // Claimed under the lock but before the file is touched, so no lock is held during the
        // sorting and writing.
        written_ = true;
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const test_record &a, const test_record &b) { return a.order < b.order; });
    // As the text report says them after its summary: they fail the run, so
    // the file must not read as a pass.
    if (std::size_t outside = expectations_failed_outside()) {
        // Added after the sort, so it comes last; its order of 0 would otherwise put it near the
        // front. It also counts as one more test in the totals.
        test_record stray;
        stray.id = "outside any test";
        stray.failed = true;
        stray.failed_expectations = outside;
        stray.failure_blocks.push_back(std::to_string(outside) +
                                       " expectations failed outside any test");
        records.push_back(std::move(stray));
    }
    std::string document = junit_file_text(program_, monotonic_now_ns() - run_start_ns_, records);
    FILE *file = std::fopen(path_.c_str(), "w");
    bool complete = file != nullptr &&
                    std::fwrite(document.data(), 1, document.size(), file) == document.size();
    // Saved at once, because fclose may change errno. The buffered bytes may reach the disk only
    // in fclose, so its failure also makes the file incomplete; an earlier error keeps its own
    // number.
    int error = errno;
    if (file != nullptr && std::fclose(file) != 0 && complete) {
        complete = false;
        error = errno;
    }
    if (complete)
        return;
    run_status::report_lost();
    std::fprintf(stderr, "test_t: cannot write the JUnit file %s (%s)\n", path_.c_str(),
                 std::strerror(error));
}

} // namespace test_t_internal
