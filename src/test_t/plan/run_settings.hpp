// What a run takes beside the options of the help text: the filter, the
// share of a sharded run, the JUnit file and the time limit, from the new
// options and from the environment that ctest, Bazel and CI matrices set.
#ifndef TEST_T_RUN_SETTINGS_HPP
#define TEST_T_RUN_SETTINGS_HPP

#include "test_filter.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace test_t_internal {

// Test k of the filtered list runs in shard k mod total.
struct shard {
    std::size_t index = 0;
    std::size_t total = 1;
};

struct run_settings {
    // From -f or --gtest_filter (the later), else TEST_T_FILTER, else
    // GTEST_FILTER, else TESTBRIDGE_TEST_ONLY.
    std::optional<test_filter> filter;
    std::string filter_text;
    // From TEST_TOTAL_SHARDS and TEST_SHARD_INDEX.
    std::optional<shard> share;
    // TEST_SHARD_STATUS_FILE, touched to say that the program shards.
    std::string shard_status_file;
    // From -j or --gtest_output (the later), else GTEST_OUTPUT, else
    // XML_OUTPUT_FILE; empty: no JUnit file.
    std::string junit_path;
    // TEST_T_TIMEOUT in nanoseconds; 0: no limit.
    long long timeout_ns = 0;
    // TEST_PREMATURE_EXIT_FILE: exists while the run is under way.
    std::string premature_exit_file;
    // --gtest_also_run_disabled_tests: the disabled tests run too.
    bool also_run_disabled = false;
    // --gtest_list_tests: the list in GoogleTest's format.
    bool googletest_list = false;
    // The report without colour although -u was not given: NO_COLOR, or
    // GoogleTest's colour set to no (--gtest_color, else GTEST_COLOR), which
    // set to yes keeps the colour whatever NO_COLOR says.
    bool plain = false;

    // ---- running (isolation) ----
    // --isolate, else TEST_T_ISOLATE (1 or 0): each test in a child process.
    bool isolate = false;

    // ---- running (run control) ----
    // --fail-fast or --gtest_fail_fast, else TEST_T_FAIL_FAST, else
    // GTEST_FAIL_FAST (1 or 0): no test starts after a failed one.
    bool fail_fast = false;
    // --brief or --gtest_brief, else TEST_T_BRIEF, else GTEST_BRIEF: only
    // failed tests' lines and the summary.
    bool brief = false;
    // --gtest_repeat, else TEST_T_REPEAT: the plan runs this many times.
    std::size_t rounds = 1;
    // --gtest_shuffle, else TEST_T_SHUFFLE, else GTEST_SHUFFLE: the plan in
    // the order that `seed` gives (--gtest_random_seed, else
    // TEST_T_RANDOM_SEED; 0 or none: one from the clock).
    bool shuffle = false;
    std::uint64_t seed = 0;
    // TEST_T_TIMINGS: the file of the tests' times; empty: none.
    std::string timings_path;
};

// The settings of this run from the option globals and the environment; on a
// value that cannot be used, nothing, and `error` says which and why. An
// environment variable that is set but empty counts as not set. `program`,
// the program's file name, names the file that --gtest_output=xml:DIR/ puts
// in DIR.
std::optional<run_settings> read_run_settings(std::string &error,
                                              const std::string &program = "test_t");

// A whole number of seconds or a decimal ("2", "0.5"), in nanoseconds, the
// digits past the ninth after the point dropped; nothing for any other text
// and for a time that is not zero but below a nanosecond. Exposed for the
// tests.
std::optional<long long> parse_seconds(const char *text);

// A decimal count without sign or blanks; nothing for any other text.
std::optional<std::size_t> parse_count(const char *text);

} // namespace test_t_internal

#endif
