// The time limit of TEST_T_TIMEOUT: a test that runs past it ends the run.
// A running test cannot be stopped safely inside the process (its thread may
// hold any lock, of the C library's too), so the run ends instead: the report
// written so far is flushed, one line on standard error names the test and
// how long it ran, the listeners hear that the run was aborted (the JUnit
// file gets the test as a timed-out testcase), and the program ends with
// status 1.
#ifndef TEST_T_TIME_LIMIT_HPP
#define TEST_T_TIME_LIMIT_HPP

#include "run_events.hpp"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>

namespace test_t_internal {

class time_limit : public events::listener {
  public:
    explicit time_limit(std::int64_t limit_ns);
    ~time_limit() override;
    time_limit(const time_limit &) = delete;
    time_limit &operator=(const time_limit &) = delete;

    // The watch over the running tests lasts from the run's header to its
    // summary.
    void run_started(const events::run_start &run) override;
    void run_ended(const events::run_end &run) override;

  private:
    void watch();
    void stop();

    std::int64_t limit_ns_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    pthread_t watcher_{};
    bool watching_ = false;
};

} // namespace test_t_internal

#endif
