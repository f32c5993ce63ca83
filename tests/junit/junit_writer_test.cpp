/*
 * Builds runs by hand, without running a program, and compares the whole text that junit_document
 * returns, so that a change in spacing, attribute order or escaping shows up.
 */
#include "junit_writer.hpp"

#include <gtest/gtest.h>

namespace {

using test_t_junit::junit_document;
using test_t_junit::test_case;
using test_t_junit::test_run;

// Times go in as nanoseconds and come out as seconds without trailing zeros: 1500000000 gives 1.5,
// 20167 gives 0.000020167, and the negative -5 gives 0. A suite's time is the run's own, 2 here,
// not the sum of its cases; the root adds up the runs, 2000000000 + 7 giving 2.000000007.
TEST(JunitDocument, OneSuitePerRunOneCasePerTest) {
    test_case failed{"TEST(a): test N\xC2\xB0 0|",
                     1500000000,
                     true,
                     2,
                     {"t.c:3:TEST_a____0(): Failure\nValue of: x < y", "second block"},
                     "out & about\n"};
    test_case passed{"TEST(b): test N\xC2\xB0 1|", 20167, false, 0, {}, ""};
    // A failed test without failure blocks still gets a failure element, with an empty text and
    // the singular "1 expectation". The failures attributes count tests, not expectations: 2 in
    // all, although 2 + 1 expectations failed.
    test_case one_failure{"TEST(): test N\xC2\xB0 0|", -5, true, 1, {}, ""};
    std::vector<test_run> runs = {{"first \"suite\"", {failed, passed}, 2000000000},
                                  {"second", {one_failure}, 7}};
    EXPECT_EQ(junit_document(runs),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites tests=\"3\" failures=\"2\" errors=\"0\" time=\"2.000000007\">\n"
              "  <testsuite name=\"first &quot;suite&quot;\" tests=\"2\" failures=\"1\" "
              "errors=\"0\" time=\"2\">\n"
              "    <testcase name=\"TEST(a): test N\xC2\xB0 0|\" classname=\"first "
              "&quot;suite&quot;\" time=\"1.5\">\n"
              "      <failure message=\"2 expectations failed\">t.c:3:TEST_a____0(): Failure\n"
              "Value of: x &lt; y\n"
              "\n"
              "second block</failure>\n"
              "      <system-out>out &amp; about\n"
              "</system-out>\n"
              "    </testcase>\n"
              "    <testcase name=\"TEST(b): test N\xC2\xB0 1|\" classname=\"first "
              "&quot;suite&quot;\" time=\"0.000020167\"/>\n"
              "  </testsuite>\n"
              "  <testsuite name=\"second\" tests=\"1\" failures=\"1\" errors=\"0\" "
              "time=\"0.000000007\">\n"
              "    <testcase name=\"TEST(): test N\xC2\xB0 0|\" classname=\"second\" time=\"0\">\n"
              "      <failure message=\"1 expectation failed\"></failure>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
}

// The root element is still written, as an opening and a closing tag with zero totals.
TEST(JunitDocument, NoRunsGiveAnEmptyList) {
    EXPECT_EQ(junit_document({}), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<testsuites tests=\"0\" failures=\"0\" errors=\"0\" "
                                  "time=\"0\">\n"
                                  "</testsuites>\n");
}

} // namespace
