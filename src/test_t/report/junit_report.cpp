/*
 * Turns the events of a test run into one XML document. While tests run, the handlers collect
 * failure blocks by test position, and the end of a test turns them into a record whose output is
 * appended to a shared spill store. When the run ends or is aborted, the records are passed to one
 * write step, which sorts them, adds a failure for expectations outside tests and streams the
 * document to disk. The mutex guards the blocks, records, store and written flag, and the first
 * caller to reach the write step produces the file.
 */
#include "junit_report.hpp"

#include "counting.hpp"
#include "guard/guard.hpp"
#include "run_status.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

namespace test_t_internal {

namespace {

using test_t_junit::case_outcome;
using test_t_junit::junit_case;
using test_t_junit::junit_document_writer;
using test_t_junit::junit_totals;

// The type of an <error>, in the words of the run's own abnormal ends.
std::string error_type_of(events::verdict v) {
    // Four verdicts get a word of their own here; the others keep the name that verdict_name gives
    // them.
    switch (v) {
    case events::verdict::crashed:
        return "crash";
    case events::verdict::exited:
        return "exit";
    case events::verdict::timed_out:
        return "timeout";
    case events::verdict::interrupted:
        return "terminated";
    default:
        return events::verdict_name(v);
    }
}

// The document of `records` through `write`, their outputs read from `outputs`.
void write_document(const std::string &program, std::int64_t elapsed_ns,
                    const std::vector<junit_report::test_record> &records,
                    const spill_store *outputs,
                    const std::function<void(std::string_view)> &write) {
    // The totals need a pass of their own over the records, because the document and suite
    // openings take them before the first testcase is written.
    junit_totals totals;
    for (const junit_report::test_record &r : records)
        totals.add(r.c);
    totals.elapsed_ns = elapsed_ns;
    // Fetches one case's output by its offset and size in the store. The store's callback carries
    // a plain void pointer, so the address of piece travels through it: the const is cast away for
    // the trip and put back before the call, and piece is never modified.
    auto read = [outputs](const junit_case &c, const std::function<void(std::string_view)> &piece) {
        if (outputs == nullptr)
            return;
        outputs->read(
            c.output_at, c.output_size,
            [](void *context, const char *data, std::size_t size) {
                (*static_cast<const std::function<void(std::string_view)> *>(context))(
                    std::string_view(data, size));
            },
            const_cast<std::function<void(std::string_view)> *>(&piece));
    };
    junit_document_writer document(write, read);
    document.document_start(totals);
    document.suite_start(program, totals);
    for (const junit_report::test_record &r : records)
        document.testcase(r.c, program);
    document.suite_end();
    document.document_end();
}

} // namespace

// Drops each escape sequence made of "\033[", digits or semicolons, and "m". For
// "\033[1;32mok\033[0m", the first sequence is skipped, "ok" is copied up to the next escape, and
// the second sequence is skipped, leaving "ok". An empty parameter list, "\033[m", is dropped too.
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
        // The text up to the next 'm' must be parameters alone. In "\033[2K am" it is "2K a", so
        // this is no colour sequence: the escape character is kept and the scan goes on just after
        // it.
        if (i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t end = text.find('m', i + 2);
            if (end != std::string_view::npos &&
                text.substr(i + 2, end - i - 2).find_first_not_of("0123456789;") ==
                    std::string_view::npos) {
                i = end + 1;
                continue;
            }
        }
        plain += text[i];
        ++i;
    }
    return plain;
}

std::string junit_file_text(const std::string &program, std::int64_t elapsed_ns,
                            const std::vector<junit_report::test_record> &records,
                            const spill_store *outputs) {
    std::string out;
    write_document(program, elapsed_ns, records, outputs,
                   [&out](std::string_view piece) { out.append(piece); });
    return out;
}

junit_report::junit_report(std::string path, std::string program)
    : path_(std::move(path)), program_(std::move(program)) {}

void junit_report::run_started(const events::run_start &run) {
    run_start_ns_ = run.started_ns;
}

void junit_report::test_started(const events::test_info &test) {
    std::lock_guard<std::mutex> hold(mutex_);
    // Blocks still held under this position would otherwise be reported as failures of the test
    // that starts now.
    blocks_.erase(test.position);
}

void junit_report::check_failed(const events::test_info &test,
                                const events::check_failure &failure) {
    // Also told by the threads that the test started.
    std::lock_guard<std::mutex> hold(mutex_);
    blocks_[test.position].emplace_back(failure.block);
}

void junit_report::test_ended(const events::test_end &end) {
    test_record r;
    r.order = end.test.position;
    r.c.name = std::string(end.test.id);
    r.c.elapsed_ns = end.elapsed_ns;
    r.c.failed_checks = static_cast<unsigned long>(end.failed_checks);
    // Any verdict other than failed, skipped or passed becomes an error, and only errors get a
    // type.
    r.c.outcome = end.result == events::verdict::failed    ? case_outcome::failed
                  : end.result == events::verdict::skipped ? case_outcome::skipped
                  : end.result == events::verdict::passed  ? case_outcome::passed
                                                           : case_outcome::error;
    if (r.c.outcome == case_outcome::error)
        r.c.error_type = error_type_of(end.result);
    std::lock_guard<std::mutex> hold(mutex_);
    auto blocks = blocks_.find(end.test.position);
    // The blocks are moved into the record for a failed test, reduced to the last one for an
    // error, and dropped for a passed or skipped test. The entry is erased in each case.
    if (blocks != blocks_.end()) {
        if (r.c.outcome == case_outcome::failed)
            r.c.failure_blocks = std::move(blocks->second);
        // A test that did not reach its end (an isolated one whose process
        // crashed or exited): its last block is the line that says how.
        if (r.c.outcome == case_outcome::error && !blocks->second.empty())
            r.c.error_message = std::move(blocks->second.back());
        blocks_.erase(blocks);
    }
    if (end.output != nullptr && end.output->size() != 0) {
        // The offset is taken before the append, and the lock is held across both, so each output
        // is one contiguous range. With 100 bytes stored, a 40-byte output gets offset 100 and
        // size 40, and the next one starts at 140.
        r.c.output_at = outputs_.size();
        r.c.output_size = end.output->size();
        end.output->read(
            [](void *store, const char *data, std::size_t size) {
                static_cast<spill_store *>(store)->append(data, size);
            },
            &outputs_);
    }
    ended_.push_back(std::move(r));
}

void junit_report::test_disabled(const events::test_info &test) {
    test_record r;
    r.order = test.position;
    r.c.name = std::string(test.id);
    r.c.outcome = case_outcome::skipped;
    std::lock_guard<std::mutex> hold(mutex_);
    ended_.push_back(std::move(r));
}

void junit_report::run_ended(const events::run_end &run) {
    std::vector<test_record> records;
    {
        // The lock must be released before write, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> hold(mutex_);
        records = std::move(ended_);
        ended_.clear();
    }
    write(std::move(records), run.failed_outside);
}

void junit_report::run_aborted(const events::run_abort &abort, const events::test_info *running,
                               std::size_t running_count) {
    std::vector<test_record> records;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        records = ended_;
    }
    // One clock reading serves all the running tests, so their elapsed times end at the same
    // moment.
    std::int64_t now = events::monotonic_ns();
    for (std::size_t i = 0; i < running_count; ++i) {
        test_record stopped;
        stopped.c.name = std::string(running[i].id);
        stopped.order = running[i].position;
        stopped.c.elapsed_ns = now - running[i].started_ns;
        stopped.c.outcome = case_outcome::error;
        stopped.c.error_type = std::string(abort.reason);
        stopped.c.error_message = std::string(abort.message);
        records.push_back(std::move(stopped));
    }
    write(std::move(records), expectations_failed_outside());
}

void junit_report::write(std::vector<test_record> records, std::size_t failed_outside) {
    // Held until the file is closed, so a second caller waits and then finds written_ set, and no
    // ending test can append to outputs_ while it is being read.
    std::unique_lock<std::mutex> hold(mutex_);
    // The end of the run and its abortion (a termination signal, on the
    // guard's watch) may meet: the first one writes.
    if (written_)
        return;
    written_ = true;
    // Records arrive in the order in which tests end, which can differ from their positions;
    // records with equal positions keep their arrival order.
    std::stable_sort(records.begin(), records.end(),
                     [](const test_record &a, const test_record &b) { return a.order < b.order; });
    // As the text report says them after its summary: they fail the run, so
    // the file must not read as a pass.
    if (failed_outside != 0) {
        // Added after the sort, so it stays last despite its default order of 0, and before the
        // document is written, so the totals count it.
        test_record stray;
        stray.c.name = "outside any test";
        stray.c.outcome = case_outcome::failed;
        stray.c.failed_checks = static_cast<unsigned long>(failed_outside);
        stray.c.failure_blocks.push_back(std::to_string(failed_outside) +
                                         " expectations failed outside any test");
        records.push_back(std::move(stray));
    }
    // Paired with release_termination at the end; the early return above comes before the hold, so
    // it leaves nothing to release.
    guard::hold_termination("the JUnit file ", path_.c_str());
    FILE *file = std::fopen(path_.c_str(), "w");
    bool complete = file != nullptr;
    if (file != nullptr)
        write_document(program_, events::monotonic_ns() - run_start_ns_, records, &outputs_,
                       [&](std::string_view piece) {
                           // After the first short write, complete stays false and the later
                           // pieces are skipped.
                           complete = complete && std::fwrite(piece.data(), 1, piece.size(),
                                                              file) == piece.size();
                       });
    // Saved at once, since fclose may change errno.
    int error = errno;
    // Closing flushes what is still buffered, so a full disk may show up only here. Its error is
    // taken only if the writes had succeeded, so that an earlier failure keeps its own.
    if (file != nullptr && std::fclose(file) != 0 && complete) {
        complete = false;
        error = errno;
    }
    if (!complete) {
        run_status::report_lost();
        std::fprintf(stderr, "test_t: cannot write the JUnit file %s (%s)\n", path_.c_str(),
                     std::strerror(error));
    }
    guard::release_termination();
}

} // namespace test_t_internal
