// A timeline of the run in the Trace Event Format (--chrome-trace=FILE or
// TEST_T_TRACE=FILE), for Perfetto or chrome://tracing: one complete event
// per test on the track of the worker that ran it (its id as name, its
// verdict and counts in args), and one per worker's life, so that the gaps
// where a parallel run waits show. Times are microseconds from the run's
// start. Events are written as they happen; the file is closed at the end of
// the run, or when the run is aborted.
#ifndef TEST_T_TRACE_REPORT_HPP
#define TEST_T_TRACE_REPORT_HPP

#include "run_events.hpp"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace test_t_internal {

class trace_report : public events::listener {
  public:
    explicit trace_report(std::string path) : path_(std::move(path)) {}
    ~trace_report() override;
    trace_report(const trace_report &) = delete;
    trace_report &operator=(const trace_report &) = delete;

    void run_started(const events::run_start &run) override;
    void worker_started(std::size_t worker, std::int64_t at_ns) override;
    void worker_ended(std::size_t worker, std::int64_t at_ns) override;
    void test_ended(const events::test_end &end) override;
    void run_ended(const events::run_end &run) override;
    void run_aborted(const events::run_abort &abort, const events::test_info *running,
                     std::size_t running_count) override;

  private:
    void event(const std::string &text);
    void close();

    std::string path_;
    std::mutex mutex_;
    std::FILE *file_ = nullptr;
    std::int64_t start_ns_ = 0;
    bool first_ = true;
    std::vector<std::int64_t> worker_start_ns_;
};

// One complete event ("ph":"X"); exposed for the tests.
std::string trace_complete_event(std::string_view name, std::string_view category,
                                 std::size_t track, std::int64_t start_us, std::int64_t duration_us,
                                 const std::string &args);

} // namespace test_t_internal

#endif
