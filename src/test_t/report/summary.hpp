// The end that every run's summary shares.
#ifndef TEST_T_SUMMARY_HPP
#define TEST_T_SUMMARY_HPP

namespace test_t_internal {

// The passed-tests line and, when some test failed, the failed-tests line,
// the failed list and the failed total.
void write_run_verdicts();

// While it lives, the summary lists the plan's disabled tests, which the
// listeners learn of at once (after the run's start).
class disabled_of_plan {
  public:
    explicit disabled_of_plan(const struct run_plan &plan);
    ~disabled_of_plan();
    disabled_of_plan(const disabled_of_plan &) = delete;
    disabled_of_plan &operator=(const disabled_of_plan &) = delete;
};

} // namespace test_t_internal

#endif
