#include "googletest_skip_line.hpp"

#include "report_line.hpp"

namespace test_t_internal {

void googletest_skip_line::test_skipped(const events::test_info &test, const events::skip &) {
    // Told on the test's thread: the line goes where the test's report goes.
    line().text("[  SKIPPED ] ").text(test.id).text("\n").write();
}

} // namespace test_t_internal
