// --chrome-trace=FILE and TEST_T_TRACE=FILE: one complete event per test on
// its worker's track, with its id and verdict, and one per worker's life.
#include "test_t_support.hpp"

#include <regex>

using namespace test_t_support;

namespace {

// Replaces the numbers of "ts" and "dur" by a star and keeps the key, so "dur":153 becomes
// "dur":*. The times differ between runs; the other fields, such as "tid", stay and are compared.
std::string without_times(const std::string &trace) {
    return std::regex_replace(trace, std::regex("\"(ts|dur)\":[0-9]+"), "\"$1\":*");
}

// Runs the fixture once and gives the trace's text, asking for the file by the variable or by the
// option. The file is read before the temporary directory goes out of scope; the run's own result
// is dropped, so a caller judges the trace alone.
std::string trace_of(const std::vector<std::string> &arguments, bool through_environment) {
    temporary_directory directory;
    std::string file = directory.path() + "/trace.json";
    std::vector<std::string> argv = arguments;
    run_options options;
    options.directory = directory.path();
    if (through_environment)
        options.environment.push_back("TEST_T_TRACE=" + file);
    else
        argv.push_back("--chrome-trace=" + file);
    run_fixture("junit_mixed_verdicts", argv, options);
    return read_file(file);
}

TEST(trace_report, gives_each_test_an_event_with_its_verdict) {
    EXPECT_MATCHES_GOLDEN(without_times(trace_of({}, false)),
                          "reporters/expected/mixed_verdicts_trace.json");
    // Both ways of naming the file must give the same trace.
    EXPECT_EQ(without_times(trace_of({}, true)), without_times(trace_of({}, false)));
}

TEST(trace_report, puts_a_parallel_run_on_one_track_per_worker) {
    std::string trace = trace_of({"-p", "3"}, false);
    // The skipped test counts among the six events too.
    EXPECT_EQ(count_of(trace, "\"cat\":\"test\""), 6u) << trace;
    EXPECT_EQ(count_of(trace, "\"cat\":\"worker\""), 3u) << trace;
    for (const char *worker : {"0", "1", "2"})
        EXPECT_NE(trace.find("{\"name\":\"thread[" + std::string(worker) +
                             "]\",\"cat\":\"worker\",\"ph\":\"X\",\"pid\":1,\"tid\":" + worker),
                  std::string::npos)
            << trace;
    EXPECT_EQ(count_of(trace, "\"verdict\":\"failed\""), 2u);
    EXPECT_EQ(count_of(trace, "\"verdict\":\"skipped\""), 1u);
    EXPECT_EQ(trace.substr(trace.size() - 4), "\n]}\n");
}

} // namespace
