// The one JUnit XML writer: the run's own file (-j) and test_t_junit's
// conversion of a saved report both describe their tests as junit_case and
// write them here, so that one run gives one document whichever way it is
// made. The document goes out piece by piece through `write`; a test's
// output is read from where it was kept, a slice at a time, so that no
// piece of the document is ever held whole.
#ifndef TEST_T_JUNIT_JUNIT_DOCUMENT_HPP
#define TEST_T_JUNIT_JUNIT_DOCUMENT_HPP

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test_t_junit {

enum class case_outcome { passed, failed, skipped, error };

struct junit_case {
    // The test's id.
    std::string name;
    std::int64_t elapsed_ns = 0;
    case_outcome outcome = case_outcome::passed;
    // A failed test's failed checks and their blocks (as the report writes
    // them, without the empty line behind).
    unsigned long failed_checks = 0;
    std::vector<std::string> failure_blocks;
    // An error's type ("timeout", "terminated") and message.
    std::string error_type;
    std::string error_message;
    // The size of the test's own output (what it wrote through TEST_STREAM),
    // which the writer reads through its output reader.
    std::size_t output_size = 0;
    std::size_t output_at = 0;
};

// The counts of a testsuite and of the testsuites element.
struct junit_totals {
    std::size_t tests = 0;
    std::size_t failures = 0;
    std::size_t errors = 0;
    std::size_t skipped = 0;
    std::int64_t elapsed_ns = 0;

    void add(const junit_case &c);
    void add(const junit_totals &suite);
};

// Calls `piece` over the output of `c` in order.
using output_reader =
    std::function<void(const junit_case &c, const std::function<void(std::string_view)> &piece)>;

class junit_document_writer {
  public:
    junit_document_writer(std::function<void(std::string_view)> write, output_reader output)
        : write_(std::move(write)), output_(std::move(output)) {}

    void document_start(const junit_totals &all);
    void suite_start(std::string_view name, const junit_totals &suite);
    // One testcase of the suite whose tests carry `classname`.
    void testcase(const junit_case &c, std::string_view classname);
    void suite_end();
    void document_end();

  private:
    // `text` escaped, in slices that never split a UTF-8 sequence; with
    // `more_follows`, the start of a sequence at its end waits for the next
    // piece.
    void escaped(std::string_view text, bool more_follows);

    std::function<void(std::string_view)> write_;
    output_reader output_;
    std::string held_;
};

// "1 expectation failed", "2 expectations failed".
std::string failure_message(unsigned long failed_checks);

} // namespace test_t_junit

#endif
