// The events of a run, told by the report functions as they write their
// lines, to whatever listens beside the text report: the JUnit file, the time
// limit. The text report is the named report functions themselves, so every
// byte they write stays where it was; a listener learns the same facts right
// after.
//
// Listeners are added and removed only while no run is under way; a parallel
// run starts its threads after that, so the threads read the list without a
// lock. The events of one test come from the thread that runs it.
#ifndef TEST_T_RUN_EVENTS_HPP
#define TEST_T_RUN_EVENTS_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace test_t_internal::events {

struct test_result {
    const char *description;
    bool failed;
    std::size_t passed_expectations;
    std::size_t failed_expectations;
    std::int64_t elapsed_ns;
};

class listener {
  public:
    virtual ~listener() = default;
    virtual void run_started(std::size_t tests) { (void)tests; }
    virtual void test_started(const char *description) { (void)description; }
    // `block` is the failure block as the report writes it, without the empty
    // line behind it.
    virtual void expectation_failed(std::string_view block) { (void)block; }
    virtual void test_skipped() {}
    virtual void test_ended(const test_result &result) { (void)result; }
    virtual void run_ended() {}
    // The run is about to end before its summary, for `reason` (a word such
    // as "timeout" or "terminated", then a sentence). Told from a thread of
    // the framework's own, never from a signal handler, while tests may
    // still run on other threads.
    virtual void run_aborted(const char *reason, const std::string &message) {
        (void)reason;
        (void)message;
    }
};

// At most a few listen at once; a full list ignores one more.
void listen(listener &l);
void stop_listening(listener &l);

void run_started(std::size_t tests);
void test_started(const char *description);
void expectation_failed(std::string_view block);
void test_skipped();
void test_ended(const test_result &result);
void run_ended();
void run_aborted(const char *reason, const std::string &message);

} // namespace test_t_internal::events

#endif
