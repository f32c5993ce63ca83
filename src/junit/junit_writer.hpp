// The JUnit XML document of a report: one testsuite per run, one testcase
// per test, a failure per failed test.
#ifndef TEST_T_JUNIT_JUNIT_WRITER_HPP
#define TEST_T_JUNIT_JUNIT_WRITER_HPP

#include "report_model.hpp"

#include <string>
#include <vector>

namespace test_t_junit {

std::string junit_document(const std::vector<test_run> &runs);

} // namespace test_t_junit

#endif
