/*
 * Checks `parse_report` against hand-written reports: those it has to read, compared field by
 * field with the expected runs and tests, and those it has to refuse, compared by line number and
 * part of the message. The report texts are put together from shared string constants, so a block
 * such as `comparison_block` serves both as input and as expected value. These constants are built
 * at start-up in the order they are defined, so one that joins others has to come after them. Each
 * of the two tests walks a table and names the current row in its failures.
 */
#include "report_parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_t_junit::parse_report;
using test_t_junit::report_error;
using test_t_junit::test_case;
using test_t_junit::test_run;

// What a parsed test should hold.
struct expected_case {
    // For a test in the report, the text from `TEST(` up to and including the bar; what follows,
    // such as `on thread[0]`, is left out.
    std::string description;
    // Signed, because a report can give a negative time: (-42 ns) is read as -42. Other units are
    // brought to nanoseconds, so 0.000003 s is 3000.
    std::int64_t elapsed_ns;
    // A failing test has a DONE line too, so that line alone does not tell a pass.
    bool failed;
    // Not always the number of blocks: the entry for failures outside any test can have a count of
    // 3 and a single block.
    unsigned long failed_expectations;
    std::vector<std::string> failure_blocks;
    // Each line ends in a line feed, even one that ran into the verdict: `no line break===== FAIL`
    // leaves `no line break` with a line feed added.
    std::string output;
};

struct expected_run {
    // Comes from the run's summary line and is not the sum of the tests: the parallel run takes
    // 1569980000 ns while its two tests take 13000.
    std::int64_t elapsed_ns;
    std::vector<expected_case> cases;
};

struct parse_case {
    const char *what;
    std::string report;
    // Several entries when a report holds several runs; text before, between and after them leaves
    // no trace here.
    std::vector<expected_run> runs;
};

// Five lines with the two empty ones, which the line numbers of the refusal table count on. The
// number before `tests passed` counts expectations, and 0.000611 ms is 611 ns.
const std::string passing_test = "====== RUN TEST(pass): test N\xC2\xB0 2|\n"
                                 "---------- 1 test passed from TEST_pass____2 \n"
                                 "\n"
                                 "===== DONE 1 tests passed from TEST(pass): test N\xC2\xB0 2| "
                                 "(0.000611 ms)\n"
                                 "\n";

// The failure block of an EXPECT_EQ, without the blank line that ends it.
const std::string comparison_block = "t.c:6:TEST_first____0(): Failure\n"
                                     "Expected: (4) == (5) :\n"
                                     " Value of 4: 4 \n"
                                     " Value of 5: 5";

// What a failing test writes between its start line and its verdict: its
// own lines, two failure blocks, a pass and a skip.
const std::string failing_output = "hello\n" + comparison_block +
                                   "\n\n"
                                   "---------- 1 test failed from TEST_first____0 \n"
                                   "---------- 1 test passed from TEST_first____0 \n"
                                   "\n"
                                   "between\n"
                                   "t.c:8:TEST_first____0(): Failure\n"
                                   "Value of: ok\n"
                                   "Actual: false\n"
                                   "Expected: true\n"
                                   "\n"
                                   "---------- 1 test failed from TEST_first____0 \n"
                                   "===== SKIPskip\n"
                                   "t.c:9:TEST_first____0():  Skiped\n"
                                   "\n";

// The FAIL line comes first and the DONE line after it; the 2 in the former is the expected count
// of failed expectations, the 1 in the latter counts the check that passed.
const std::string failing_test = "====== RUN TEST(first): test N\xC2\xB0 0|\n" + failing_output +
                                 "===== FAIL 2 tests failed from TEST(first): test N\xC2\xB0 0|\n"
                                 "===== DONE 1 tests passed from TEST(first): test N\xC2\xB0 0| "
                                 "(0.020167 ms)\n"
                                 "\n";

const expected_case failing_expected{
    "TEST(first): test N\xC2\xB0 0|",
    20167,
    true,
    2,
    {comparison_block,
     "t.c:8:TEST_first____0(): Failure\nValue of: ok\nActual: false\nExpected: true"},
    // The test's own lines; its checks' lines and its skip are not.
    "hello\nbetween\n"};

// No output: the check's `passed` line belongs to the report, and the empty line after it is
// dropped too.
const expected_case passing_expected{"TEST(pass): test N\xC2\xB0 2|", 611, false, 0, {}, ""};

// The list is closed by the row of equals signs, an empty line and the total. Its names are not
// held against the tests of the run: the report of `TEST(open)` is read with this same summary,
// which lists `TEST(first)`.
const std::string failed_summary = "===== PASS 1 tests\n"
                                   "===== FAIL 1 tests, listed below:\n"
                                   "===== FAIL TEST(first): test N\xC2\xB0 0|\n"
                                   "==========\n"
                                   "\n"
                                   "1 FAILED TESTS \n";

// An ordered parallel run on two threads: the bar, thread 0's log, thread
// 1's, then the main thread's.
const std::string parallel_report =
    "\r[####    |50%, test N\xC2\xB0 0/1]\r[########|100%, test N\xC2\xB0 1/1]\n"
    "========== Running tests on thread[0] ========== ==threadID== 140189225830080 \n"
    "====== RUN TEST(pass): test N\xC2\xB0 2| on thread[0]\n"
    "---------- 1 test passed from TEST_pass____2 \n"
    "\n"
    "===== DONE 1 tests passed from TEST(pass): test N\xC2\xB0 2| (0.000003 s), on thread[0]\n"
    "\n"
    "========== 1 tests ran on thread[0]. (0.000012 s total) \n"
    "===== PASS 1 tests passed on thread[0]\n"
    "========== Running tests on thread[1] ========== ==threadID== 140189217437376 \n"
    "====== RUN TEST(first): test N\xC2\xB0 0| on thread[1]\n" +
    comparison_block +
    "\n\n"
    "---------- 1 test failed from TEST_first____0 \n"
    "===== FAIL 1 tests failed from TEST(first): test N\xC2\xB0 0| on thread[1], 1 tests failed "
    "on thread[1]\n"
    "===== DONE 0 tests passed from TEST(first): test N\xC2\xB0 0| (0.000010 s), on thread[1]\n"
    "\n"
    "========== 1 tests ran on thread[1]. (0.000043 s total) \n"
    "===== PASS 0 tests passed on thread[1]\n"
    "===== FAIL 1 tests failed on thread[1], listed below:\n"
    "===== FAIL TEST(first): test N\xC2\xB0 0|, on thread[1]\n"
    "==========\n"
    "========== Running tests on 2 threads\n"
    "========== 2 tests ran on 2 threads. (1.569980 s total) \n" +
    failed_summary;

TEST(ParseReport, ReadsRunsAndTests) {
    // A verdict counts only if it names the running test and nothing unexpected follows it: in
    // `lines that only look like verdicts`, a DONE line for another test and a FAIL line with `and
    // more` behind it are both output, and the test has not failed. Yet a FAIL verdict may start
    // in the middle of a line, after text that the test left open. In the parallel report the
    // progress bar is skipped and the tests of both threads form one run, thread[0]'s first.
    const parse_case cases[] = {
        {"a sequential run",
         "========== Running 2 tests.\n" + failing_test + passing_test +
             "========== 2 tests ran. (0.054883 ms total)\n" + failed_summary,
         {{54883, {failing_expected, passing_expected}}}},
        {"a run without failures ends at its PASS line",
         "========== Running 1 tests.\n" + passing_test +
             "========== 1 tests ran. (0.5 s total)\n===== PASS 1 tests\n",
         {{500000000, {passing_expected}}}},
        {"expectations that failed outside any test make a failed test of their own",
         "========== Running 2 tests.\n" + failing_test + passing_test +
             "========== 2 tests ran. (0.054883 ms total)\n" + failed_summary +
             "3 expectations failed outside any test\n",
         {{54883,
           {failing_expected,
            passing_expected,
            {"outside any test", 0, true, 3, {"3 expectations failed outside any test"}, ""}}}}},
        {"the same after a PASS line alone",
         "========== Running 1 tests.\n" + passing_test +
             "========== 1 tests ran. (0.5 s total)\n===== PASS 1 tests\n"
             "1 expectations failed outside any test\n",
         {{500000000,
           {passing_expected,
            {"outside any test", 0, true, 1, {"1 expectations failed outside any test"}, ""}}}}},
        {"a run without tests",
         "========== Running 0 tests.\n"
         "========== 0 tests ran. (17 ns total)\n"
         "===== PASS 0 tests\n",
         {{17, {}}}},
        {"an ordered parallel run, in the order of the threads' logs",
         parallel_report,
         {{1569980000,
           {{"TEST(pass): test N\xC2\xB0 2|", 3000, false, 0, {}, ""},
            {"TEST(first): test N\xC2\xB0 0|", 10000, true, 1, {comparison_block}, ""}}}}},
        {"the nanosecond forms",
         "========== Running 1 tests.\n"
         "====== RUN TEST(): test N\xC2\xB0 0|\n"
         "===== DONE 0 tests passed from TEST(): test N\xC2\xB0 0| (-42 ns)\n"
         "\n"
         "========== 1 tests ran. (1493 ns total)\n"
         "===== PASS 1 tests\n",
         {{1493, {{"TEST(): test N\xC2\xB0 0|", -42, false, 0, {}, ""}}}}},
        {"several runs, with other text around them",
         "usage: program [OPTIONS]\n"
         "========== Running 1 tests.\n" +
             passing_test +
             "========== 1 tests ran. (1.000000 ms total)\n===== PASS 1 tests\n"
             "the program's own line\n" +
             "========== Running 1 tests.\n" + passing_test +
             "========== 1 tests ran. (2.000000 ms total)\n===== PASS 2 tests\ntrailing",
         {{1000000, {passing_expected}}, {2000000, {passing_expected}}}},
        {"a test's last line left open runs into the verdicts",
         "========== Running 1 tests.\n"
         "====== RUN TEST(open): test N\xC2\xB0 0|\n"
         "t.c:3:TEST_open____0(): Failure\n"
         "Value of: 0\n"
         "Actual: false\n"
         "Expected: true\n"
         "\n"
         "---------- 1 test failed from TEST_open____0 \n"
         "no line break===== FAIL 1 tests failed from TEST(open): test N\xC2\xB0 0|\n"
         "===== DONE 0 tests passed from TEST(open): test N\xC2\xB0 0| (1.000000 ms)\n"
         "\n"
         "========== 1 tests ran. (1.000000 ms total)\n" +
             failed_summary,
         {{1000000,
           {{"TEST(open): test N\xC2\xB0 0|",
             1000000,
             true,
             1,
             {"t.c:3:TEST_open____0(): Failure\nValue of: 0\nActual: false\nExpected: true"},
             "no line break\n"}}}}},
        {"lines that only look like verdicts",
         "========== Running 1 tests.\n"
         "====== RUN TEST(mimic): test N\xC2\xB0 0|\n"
         "===== DONE 1 tests passed from TEST(other): test N\xC2\xB0 9| (1.000000 ms)\n"
         "===== FAIL 1 tests failed from TEST(mimic): test N\xC2\xB0 0| and more\n"
         "===== DONE 0 tests passed from TEST(mimic): test N\xC2\xB0 0| (1.000000 ms)\n"
         "\n"
         "========== 1 tests ran. (1.000000 ms total)\n"
         "===== PASS 1 tests\n",
         {{1000000,
           {{"TEST(mimic): test N\xC2\xB0 0|",
             1000000,
             false,
             0,
             {},
             "===== DONE 1 tests passed from TEST(other): test N\xC2\xB0 9| (1.000000 ms)\n"
             "===== FAIL 1 tests failed from TEST(mimic): test N\xC2\xB0 0| and more\n"}}}}},
    };
    for (const parse_case &c : cases) {
        // Names the row in the failures below, including those of the inner loops.
        SCOPED_TRACE(c.what);
        std::vector<test_run> runs = parse_report(c.report);
        // ASSERT, because the loop indexes both vectors with one counter. It leaves the whole
        // test, so later rows are not tried after a mismatch here.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t r = 0; r < runs.size(); ++r) {
            EXPECT_EQ(runs[r].elapsed_ns, c.runs[r].elapsed_ns);
            // These reports hold no name for a run, and the parser is expected to leave the field
            // empty.
            EXPECT_EQ(runs[r].name, "");
            ASSERT_EQ(runs[r].cases.size(), c.runs[r].cases.size());
            for (std::size_t t = 0; t < runs[r].cases.size(); ++t) {
                const test_case &got = runs[r].cases[t];
                const expected_case &want = c.runs[r].cases[t];
                EXPECT_EQ(got.description, want.description);
                EXPECT_EQ(got.elapsed_ns, want.elapsed_ns);
                EXPECT_EQ(got.failed, want.failed);
                EXPECT_EQ(got.failed_expectations, want.failed_expectations);
                EXPECT_EQ(got.failure_blocks, want.failure_blocks);
                EXPECT_EQ(got.output, want.output);
            }
        }
    }
}

struct refusal_case {
    const char *what;
    std::string report;
    // Counted from 1; 0 means that the complaint is about the input as a whole, as for text
    // without a report or a coloured one. Where the input ends too early it is a line already
    // read: the test's start line if the end falls inside a test, otherwise the last line.
    std::size_t line;
    // Only a part, so the rest of the wording can change without touching the table.
    const char *message_part;
};

TEST(ParseReport, RefusesWhatItCannotRead) {
    const std::string header = "========== Running 1 tests.\n";
    const std::string run_line = "====== RUN TEST(pass): test N\xC2\xB0 2|\n";
    const refusal_case cases[] = {
        {"no input", "", 0, "no test_t report"},
        {"text without a report", "hello\nworld\n", 0, "no test_t report"},
        {"a coloured report",
         "\033[0;32m==========\033[0m Running 1 tests.\n\033[0;32m====== RUN\033[0m x\n", 0,
         "plain report (-u)"},
        {"an unordered parallel run",
         "========== Running tests on 2 threads\n"
         "========== Running tests on thread[0] ========== ==threadID== 1 \n",
         1, "ordered run (-o)"},
        {"a parallel run's summary missing after its header",
         "========== Running tests on thread[0] ========== ==threadID== 1 \n"
         "========== 0 tests ran on thread[0]. (1 ns total)\n"
         "===== PASS 0 tests passed on thread[0]\n"
         "========== Running tests on 1 threads\n"
         "====== RUN TEST(late): test N\xC2\xB0 0| on thread[0]\n",
         5, "ordered run (-o)"},
        {"a thread's report out of order",
         "========== Running tests on thread[1] ========== ==threadID== 1 \n", 1,
         "before thread[0]'s"},
        {"a thread missing",
         "========== Running tests on thread[0] ========== ==threadID== 1 \n"
         "========== 0 tests ran on thread[0]. (1 ns total)\n"
         "===== PASS 0 tests passed on thread[0]\n"
         "========== Running tests on thread[2] ========== ==threadID== 2 \n",
         4, "thread[1]'s report"},
        {"more threads announced than reported",
         "========== Running tests on thread[0] ========== ==threadID== 1 \n"
         "========== 0 tests ran on thread[0]. (1 ns total)\n"
         "===== PASS 0 tests passed on thread[0]\n"
         "========== Running tests on 3 threads\n",
         4, "3 threads with 1 thread reports"},
        {"the program stopped inside a test", header + run_line + "output\n", 2, "ends inside"},
        {"a time in an unknown unit",
         header + run_line +
             "===== DONE 1 tests passed from TEST(pass): test N\xC2\xB0 2| (1 min)\n",
         2, "ends inside"},
        {"the report stops before its summary", header + passing_test, 6,
         "a test or the run's summary"},
        {"a stray line between tests", header + passing_test + "stray\n", 7, "found \"stray\""},
        {"a failure line without its done line",
         header + run_line + "===== FAIL 1 tests failed from TEST(pass): test N\xC2\xB0 2|\nx\n", 4,
         "the test's done line"},
        {"no empty line after a done line",
         header + run_line +
             "===== DONE 1 tests passed from TEST(pass): test N\xC2\xB0 2| (1 ns)\nx\n",
         4, "empty line"},
        {"a summary without its PASS line",
         header + passing_test + "========== 1 tests ran. (1 ns total)\n", 7, "PASS line"},
        {"a failed list that does not end",
         header + passing_test +
             "========== 1 tests ran. (1 ns total)\n===== PASS 0 tests\n"
             "===== FAIL 1 tests, listed below:\n===== FAIL TEST(pass): test N\xC2\xB0 2|\n",
         10, "end of the list"},
        {"a failed list without its total line",
         header + passing_test +
             "========== 1 tests ran. (1 ns total)\n===== PASS 0 tests\n"
             "===== FAIL 1 tests, listed below:\n==========\n\nFAILED\n",
         12, "failed-total line"},
        {"a second verdict of a test: the body printed the report's lines",
         header + run_line +
             "===== DONE 1 tests passed from TEST(pass): test N\xC2\xB0 2| (1 ns)\n\n"
             "===== FAIL 1 tests failed from TEST(pass): test N\xC2\xB0 2|\n",
         5, "a test body printed lines of the report"},
        {"a verdict line after the end of a run",
         header + passing_test + "========== 1 tests ran. (1 ns total)\n===== PASS 1 tests\n" +
             "===== DONE 1 tests passed from TEST(pass): test N\xC2\xB0 2| (1 ns)\n",
         9, "after the end of its run"},
    };
    for (const refusal_case &c : cases) {
        SCOPED_TRACE(c.what);
        // The try stands inside the loop, so a refusal ends only its own row and the next one is
        // still checked.
        try {
            parse_report(c.report);
            // Reached only when nothing was thrown; this failure is not fatal, so the next row
            // follows. An exception of another type is not caught below and makes the whole test
            // fail.
            ADD_FAILURE() << "read without complaint";
        } catch (const report_error &error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
