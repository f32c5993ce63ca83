// The forms of the text report's lines, in one table: the text report writes
// its lines from these pieces (the markers coloured unless the report is
// plain), and whatever must recognise a line of a plain report (test_t_junit's
// reader) reads it with the same pieces.
#ifndef TEST_T_REPORT_LINES_HPP
#define TEST_T_REPORT_LINES_HPP

#include <string_view>

namespace test_t_internal::report_lines {

// The markers that begin the lines; the coloured report wraps each one in its
// colour and the reset sequence.
inline constexpr std::string_view rule = "==========";
inline constexpr std::string_view run_marker = "====== RUN";
inline constexpr std::string_view done_marker = "===== DONE";
inline constexpr std::string_view fail_marker = "===== FAIL";
inline constexpr std::string_view pass_marker = "===== PASS";
inline constexpr std::string_view skip_banner = "===== SKIP";
inline constexpr std::string_view check_marker = "----------";

// "<check_marker> 1 test passed from <function> ", then a blank line.
inline constexpr std::string_view check_passed = " 1 test passed from ";
// "<check_marker> 1 test failed from <function> ", after the failure block.
inline constexpr std::string_view check_failed = " 1 test failed from ";
// "<file>:<line>:<function>(): Failure" begins a failure block.
inline constexpr std::string_view failure_end = "(): Failure";
// "<banner><reason><file>:<line>:<function>():  Skiped", then a blank line.
inline constexpr std::string_view skip_place_end = "(): ";
inline constexpr std::string_view skipped_word = " Skiped";
// "<run_marker> <description>", and " on thread[<i>]" in a parallel run.
inline constexpr std::string_view on_thread = " on thread[";
// "<done_marker> <n> tests passed from <description> (<time>)".
inline constexpr std::string_view tests_passed_from = " tests passed from ";
// "<fail_marker> <n> tests failed from <description>".
inline constexpr std::string_view tests_failed_from = " tests failed from ";

// The plain forms, for readers.
inline constexpr std::string_view pass_start = "---------- 1 test passed from ";
inline constexpr std::string_view fail_start = "---------- 1 test failed from ";
inline constexpr std::string_view skip_end = "():  Skiped";

static_assert(pass_start.substr(0, check_marker.size()) == check_marker &&
              pass_start.substr(check_marker.size()) == check_passed);
static_assert(fail_start.substr(0, check_marker.size()) == check_marker &&
              fail_start.substr(check_marker.size()) == check_failed);
static_assert(skip_end.substr(0, skip_place_end.size()) == skip_place_end &&
              skip_end.substr(skip_place_end.size()) == skipped_word);

} // namespace test_t_internal::report_lines

#endif
