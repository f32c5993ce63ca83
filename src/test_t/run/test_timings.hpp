// The times of a run's tests, kept in a file between runs (TEST_T_TIMINGS),
// so that a parallel run can hand out its longest tests first.
#ifndef TEST_T_TEST_TIMINGS_HPP
#define TEST_T_TEST_TIMINGS_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_t_internal {

struct planned_test;
struct run_plan;

namespace test_timings {

// While one lives, run_one notes each test's time; at its end the file
// holds them (one line per test: its id, a tab, nanoseconds), beside the
// times of the tests that this run did not run.
class recorder {
  public:
    recorder(const std::string &path, const run_plan &plan);
    ~recorder();
    recorder(const recorder &) = delete;
    recorder &operator=(const recorder &) = delete;

  private:
    std::string path_;
    const run_plan &plan_;
};

// Called by run_one when a test of the plan has ended.
void note(const planned_test &test, std::int64_t elapsed_ns);

// The tests that `path` names, longest first; the others keep their order
// after them. Nothing changes when the file cannot be read.
void longest_first(std::vector<planned_test> &tests, const std::string &path);

} // namespace test_timings
} // namespace test_t_internal

#endif
