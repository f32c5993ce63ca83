// A run driven as a GoogleTest one (--gtest_filter) marks a skipped test
// with GoogleTest's "[  SKIPPED ] id" line after the skip notice: CMake's
// gtest_discover_tests finds skips by that line, as it does in GoogleTest's
// own output.
#ifndef TEST_T_GOOGLETEST_SKIP_LINE_HPP
#define TEST_T_GOOGLETEST_SKIP_LINE_HPP

#include "run_events.hpp"

namespace test_t_internal {

class googletest_skip_line : public events::listener {
  public:
    void test_skipped(const events::test_info &test, const events::skip &where) override;
};

} // namespace test_t_internal

#endif
