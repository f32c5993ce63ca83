/*
 * Writes the run as one JSON object whose traceEvents array grows as events arrive. run_started
 * opens the file and names the tracks, event() appends one entry, and close() adds the closing
 * brackets, without which the file is not whole JSON. Workers report from their own threads, so
 * the listener methods take mutex_, and event() and close() rely on their caller holding it. A
 * null file_ means that no trace is open, and both then do nothing.
 */
#include "trace_report.hpp"

#include "run_status.hpp"

#include <cerrno>
#include <cstring>

namespace test_t_internal {

namespace {

// `text` as a JSON string.
std::string json(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Rounds down, so 1999 ns is 1; a negative time, such as a start before the run's, becomes 0.
std::int64_t microseconds(std::int64_t ns) {
    return ns < 0 ? 0 : ns / 1000;
}

} // namespace

// The name and category are escaped here, but args goes in as it stands: it must be finished JSON
// members without the outer braces, or empty.
std::string trace_complete_event(std::string_view name, std::string_view category,
                                 std::size_t track, std::int64_t start_us, std::int64_t duration_us,
                                 const std::string &args) {
    return "{\"name\":" + json(name) + ",\"cat\":" + json(category) +
           ",\"ph\":\"X\",\"pid\":1,\"tid\":" + std::to_string(track) +
           ",\"ts\":" + std::to_string(start_us) + ",\"dur\":" + std::to_string(duration_us) +
           ",\"args\":{" + args + "}}";
}

trace_report::~trace_report() {
    // Finishes the file when neither an end nor an abort of the run did.
    std::lock_guard<std::mutex> hold(mutex_);
    close();
}

void trace_report::event(const std::string &text) {
    if (file_ == nullptr)
        return;
    // The comma goes before each event but the first, since JSON allows none after the last.
    std::fputs(first_ ? "\n" : ",\n", file_);
    std::fputs(text.c_str(), file_);
    first_ = false;
}

void trace_report::close() {
    if (file_ == nullptr)
        return;
    std::fputs("\n]}\n", file_);
    bool lost = std::ferror(file_) != 0;
    int error = errno;
    // Buffered text may reach the disk only now, so a failing fclose loses the trace too, even
    // when no earlier write failed.
    if (std::fclose(file_) != 0 && !lost) {
        lost = true;
        error = errno;
    }
    file_ = nullptr;
    if (!lost)
        return;
    run_status::report_lost();
    std::fprintf(stderr, "test_t: cannot write the trace file %s (%s)\n", path_.c_str(),
                 std::strerror(error));
}

void trace_report::run_started(const events::run_start &run) {
    std::lock_guard<std::mutex> hold(mutex_);
    // A trace still open from an earlier run is finished first. Opening with "w" then empties the
    // file, so it holds the latest run only.
    close();
    file_ = std::fopen(path_.c_str(), "w");
    if (file_ == nullptr) {
        run_status::report_lost();
        std::fprintf(stderr, "test_t: cannot write the trace file %s (%s)\n", path_.c_str(),
                     std::strerror(errno));
        return;
    }
    start_ns_ = run.started_ns;
    first_ = true;
    // A sequential run has 0 workers but still needs track 0. The run's start stands in for each
    // worker's until worker_started gives the real time.
    worker_start_ns_.assign(run.workers == 0 ? 1 : run.workers, run.started_ns);
    std::fputs("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[", file_);
    for (std::size_t i = 0; i < worker_start_ns_.size(); ++i)
        event("{\"name\":\"thread_name\",\"ph\":\"M\",\"pid\":1,\"tid\":" + std::to_string(i) +
              ",\"args\":{\"name\":" +
              json(run.workers == 0 ? std::string("sequential run")
                                    : "thread[" + std::to_string(i) + "]") +
              "}}");
}

void trace_report::worker_started(std::size_t worker, std::int64_t at_ns) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (worker < worker_start_ns_.size())
        worker_start_ns_[worker] = at_ns;
}

void trace_report::worker_ended(std::size_t worker, std::int64_t at_ns) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (worker >= worker_start_ns_.size())
        return;
    // With the run started at 1000000 ns, a worker that lives from 3500000 to 9500000 gets ts 2500
    // and dur 6000.
    std::int64_t started = worker_start_ns_[worker];
    event(trace_complete_event("thread[" + std::to_string(worker) + "]", "worker", worker,
                               microseconds(started - start_ns_), microseconds(at_ns - started),
                               ""));
}

void trace_report::test_ended(const events::test_end &end) {
    std::string args = "\"verdict\":" + json(events::verdict_name(end.result)) +
                       ",\"passed_checks\":" + std::to_string(end.passed_checks) +
                       ",\"failed_checks\":" + std::to_string(end.failed_checks);
    std::lock_guard<std::mutex> hold(mutex_);
    event(trace_complete_event(end.test.id, "test", end.test.worker,
                               microseconds(end.test.started_ns - start_ns_),
                               microseconds(end.elapsed_ns), args));
}

void trace_report::run_ended(const events::run_end &) {
    std::lock_guard<std::mutex> hold(mutex_);
    close();
}

void trace_report::run_aborted(const events::run_abort &abort, const events::test_info *running,
                               std::size_t running_count) {
    // The running tests have no elapsed time yet, so their events last until now. One that ends
    // after the close adds nothing more.
    std::int64_t now = events::monotonic_ns();
    std::lock_guard<std::mutex> hold(mutex_);
    for (std::size_t i = 0; i < running_count; ++i)
        event(trace_complete_event(running[i].id, "test", running[i].worker,
                                   microseconds(running[i].started_ns - start_ns_),
                                   microseconds(now - running[i].started_ns),
                                   "\"verdict\":" + json(events::verdict_name(abort.result))));
    close();
}

} // namespace test_t_internal
