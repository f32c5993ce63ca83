// Handing the tests out to the workers: order, counts, verdicts and failed
// lists, whatever the number of workers, and runs that cannot go as asked.
#include "report_text.hpp"
#include "test_t_support.hpp"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

using namespace test_t_support;
using namespace parallel_report;

namespace {

// Builds the description under which the report lists a test of many_tests; it serves as the key
// into the maps that parse fills. The octal bytes are the degree sign in UTF-8.
std::string many_test(int k) {
    return "TEST(case_" + std::to_string(k) + "): test N\302\260 " + std::to_string(k) + "|";
}

// True for 4, 9, 14 and so on up to 39: eight of the 40 tests, which gives the 32 passed and 8
// failed expected below.
bool many_test_fails(int k) {
    return k % 5 == 4;
}

TEST(one_worker, runs_every_test_in_registration_order_on_worker_0) {
    run_result r = run_fixture("mixed_verdicts", {"-p", "1"});
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "parallel/expected/mixed_verdicts_one_worker.txt");
}

// The seconds forms of both summaries end in a blank before the line break,
// the nanosecond forms do not.
class one_worker_in_unit : public ::testing::TestWithParam<const char *> {};

TEST_P(one_worker_in_unit, writes_the_lines_of_that_unit) {
    // The parameter is both the value of -t and part of the golden file's name, so a new unit
    // needs a golden file of its own.
    run_result r = run_fixture("mixed_verdicts", {"-u", "-p", "1", "-t", GetParam()});
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_MATCHES_GOLDEN(normalise(r.out),
                          std::string("parallel/expected/mixed_verdicts_one_worker_") + GetParam() +
                              ".txt");
}

INSTANTIATE_TEST_SUITE_P(units, one_worker_in_unit, ::testing::Values("s", "ns"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

TEST(zero_workers, run_as_one_and_the_run_ends) {
    run_result r = run_fixture("zero_workers");
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "parallel/expected/zero_workers.txt");
}

TEST(surplus_workers, print_their_header_and_a_summary_of_nothing) {
    run_result r = run_fixture("mixed_verdicts", {"-u", "-p", "8", "-o"});
    ASSERT_EQ(r.exit_status, 0) << r;
    report rep = parse(split_at_merge(r.out).merged);
    ASSERT_EQ(rep.workers.size(), 8u);
    std::size_t idle = 0;
    std::size_t ran = 0;
    for (const auto &[index, worker] : rep.workers) {
        EXPECT_TRUE(worker.header) << index;
        ran += worker.ran;
        // Only workers that ran nothing are checked further; they must still have printed a
        // header, which was checked above.
        if (worker.ran != 0)
            continue;
        ++idle;
        EXPECT_EQ(worker.passed, 0u) << index;
        EXPECT_EQ(worker.failed, 0u) << index;
        EXPECT_TRUE(worker.failed_list.empty()) << index;
    }
    EXPECT_EQ(ran, 5u);
    // Five tests can occupy at most five of the eight workers, so at least three stay idle. There
    // are more when one worker runs several tests.
    EXPECT_GE(idle, 3u);
}

// "p_4_o" for {"-p", "4", "-o"}: a test name that says what ran.
std::string options_name(const std::vector<std::string> &options) {
    std::string name;
    for (const std::string &option : options) {
        for (char c : option)
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        name += '_';
    }
    // Each option leaves an underscore behind it, and the last one is cut off here. An empty list
    // has nothing to cut and needs a name of its own.
    return name.empty() ? "none" : name.substr(0, name.size() - 1);
}

struct pool_case {
    std::vector<std::string> options;
};

void PrintTo(const pool_case &c, std::ostream *os) {
    *os << options_name(c.options);
}

class many_tests_on_workers : public ::testing::TestWithParam<pool_case> {
  protected:
    report run_many() {
        std::vector<std::string> arguments{"-u"};
        arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
        run_result r = run_fixture("many_tests", arguments);
        // This function returns a value, so it cannot use the fatal ASSERT forms, which need a
        // void function. A failed run is recorded and the output is parsed all the same.
        EXPECT_EQ(r.exit_status, 0) << r;
        EXPECT_EQ(r.err, "");
        return parse(r.out);
    }
};

TEST_P(many_tests_on_workers, every_test_runs_once_and_the_workers_counts_add_up) {
    report rep = run_many();
    // The size is checked before the loop because the lookups below add an empty entry for a
    // description that is absent. Such a test then fails the ASSERT_EQ on its size rather than
    // causing an access to a missing element.
    ASSERT_EQ(rep.started_on.size(), 40u);
    for (int k = 0; k < 40; ++k) {
        const std::vector<long> &started = rep.started_on[many_test(k)];
        const std::vector<verdict> &verdicts = rep.verdicts[many_test(k)];
        ASSERT_EQ(started.size(), 1u) << k;
        ASSERT_EQ(verdicts.size(), 1u) << k;
        EXPECT_EQ(verdicts[0].worker, started[0]) << k;
        EXPECT_EQ(verdicts[0].failed, many_test_fails(k)) << k;
        // A failing test of this fixture has one expectation that passes and one that fails; the
        // others have two that pass. Counts mixed up between threads would change these figures.
        EXPECT_EQ(verdicts[0].passed, many_test_fails(k) ? 1u : 2u) << k;
        EXPECT_EQ(verdicts[0].failures, many_test_fails(k) ? 1u : 0u) << k;
    }
    std::size_t ran = 0;
    for (const auto &[index, worker] : rep.workers) {
        EXPECT_TRUE(worker.header) << index;
        // The worker's own figure is held against the done lines that carry its index. For an idle
        // worker the lookup creates a count of 0.
        EXPECT_EQ(worker.ran, rep.done_lines_of[index]) << index;
        EXPECT_EQ(worker.passed + worker.failed, worker.ran) << index;
        ran += worker.ran;
    }
    EXPECT_EQ(ran, 40u);
    EXPECT_EQ(rep.run_tests, 40u);
    EXPECT_EQ(rep.run_passed, 32u);
    EXPECT_EQ(rep.run_failed, 8u);
    EXPECT_EQ(rep.failed_total, 8u);
    EXPECT_EQ(static_cast<std::size_t>(rep.run_threads), rep.workers.size());
}

TEST_P(many_tests_on_workers, a_failed_test_is_listed_by_its_worker_and_in_the_run) {
    report rep = run_many();
    // A multiset keeps duplicates, so a test listed twice in the run's summary would give a count
    // of 2 below.
    std::multiset<std::string> global(rep.failed_list.begin(), rep.failed_list.end());
    EXPECT_EQ(global.size(), 8u);
    std::map<long, std::size_t> failed_so_far;
    // Visits 4, 9 and so on up to 39, the same eight tests for which many_test_fails is true.
    for (int k = 4; k < 40; k += 5) {
        ASSERT_EQ(rep.verdicts[many_test(k)].size(), 1u) << k;
        EXPECT_EQ(global.count(many_test(k)), 1u) << k;
        long worker = rep.verdicts[many_test(k)][0].worker;
        const std::vector<std::string> &list = rep.workers[worker].failed_list;
        EXPECT_EQ(std::count(list.begin(), list.end(), many_test(k)), 1) << k;
    }
    // Together with the search above, this shows that a worker's list has no entries beyond the
    // number of failures it states.
    for (const auto &[index, worker] : rep.workers)
        EXPECT_EQ(worker.failed_list.size(), worker.failed) << index;
    // Each worker numbers its failures 1, 2, ... in the order its tests end.
    for (const auto &[index, worker] : rep.workers) {
        // The entry at index 0 must carry the running count 1 on its failure line, the next one 2.
        // The list's order is thus tied to the order in which the failures were reported.
        for (std::size_t i = 0; i < worker.failed_list.size(); ++i)
            EXPECT_EQ(rep.verdicts[worker.failed_list[i]][0].failed_so_far, i + 1) << index;
    }
}

// The last case has far more workers than the 40 tests and also removes the logs, so its report
// can be read only from the merged output.
INSTANTIATE_TEST_SUITE_P(counts, many_tests_on_workers,
                         ::testing::Values(pool_case{{"-p", "1"}}, pool_case{{"-p", "2"}},
                                           pool_case{{"-p", "4"}}, pool_case{{"-p", "7", "-o"}},
                                           pool_case{{"-p", "3", "-s", "merged"}},
                                           pool_case{{"-p", "500", "-o", "-r"}}),
                         [](const ::testing::TestParamInfo<pool_case> &info) {
                             return options_name(info.param.options);
                         });

// Each source file numbers its tests from 0; the verdicts must not mix the
// tests that share a number.
class colliding_numbers : public ::testing::TestWithParam<const char *> {};

TEST_P(colliding_numbers, verdicts_belong_to_their_own_tests) {
    run_result r = run_fixture("colliding_numbers", {"-u", "-p", GetParam()});
    ASSERT_EQ(r.exit_status, 0) << r;
    report rep = parse(r.out);
    struct expected {
        const char *description;
        bool failed;
        std::size_t passed;
        std::size_t failures;
    };
    // Tests with the same number differ in their figures: number 0 has 2 passed and 0 failed in
    // the first file, but 0 and 2 in the second. Counters shared by number would show 2 and 2 for
    // one of them.
    const expected tests[] = {
        {"TEST(first_file_passes): test N\302\260 0|", false, 2, 0},
        {"TEST(first_file_fails): test N\302\260 1|", true, 0, 1},
        {"TEST(first_file_passes_last): test N\302\260 2|", false, 1, 0},
        {"TEST(second_file_fails): test N\302\260 0|", true, 0, 2},
        {"TEST(second_file_passes): test N\302\260 1|", false, 3, 0},
        {"TEST(second_file_fails_last): test N\302\260 2|", true, 0, 1},
    };
    for (const expected &t : tests) {
        ASSERT_EQ(rep.verdicts[t.description].size(), 1u) << t.description;
        const verdict &v = rep.verdicts[t.description][0];
        EXPECT_EQ(v.failed, t.failed) << t.description;
        EXPECT_EQ(v.passed, t.passed) << t.description;
        EXPECT_EQ(v.failures, t.failures) << t.description;
    }
    EXPECT_EQ(rep.run_tests, 6u);
    EXPECT_EQ(rep.run_passed, 3u);
    EXPECT_EQ(rep.run_failed, 3u);
}

INSTANTIATE_TEST_SUITE_P(workers, colliding_numbers, ::testing::Values("1", "2", "3"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string("p_") + info.param;
                         });

TEST(repeated_runs, each_parallel_run_counts_its_own_tests_and_a_later_sequential_run_too) {
    run_result r = run_fixture("repeated_runs", {"1"});
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.err, "");
    EXPECT_MATCHES_GOLDEN(normalise(r.out), "parallel/expected/repeated_runs_one_worker.txt");
}

TEST(repeated_runs, keep_counting_right_on_several_workers) {
    run_result r = run_fixture("repeated_runs", {"3"});
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.err, "");
    // The summaries grow with each run, as the global counters do.
    EXPECT_EQ(count_of(r.out, "========== 3 tests ran on 3 threads."), 2u);
    // Only the sequential form has the full stop directly after "ran". With the two parallel
    // summaries counted above, that makes three runs.
    EXPECT_EQ(count_of(r.out, "========== 3 tests ran. ("), 1u);
    std::string summaries;
    for (const std::string &line : lines_of(r.out))
        if (line.rfind("===== PASS ", 0) == 0 && line.find("thread") == std::string::npos)
            summaries += line + "\n";
    // Two of the three tests pass in each run, and the global counters are not reset in between,
    // hence 2, 4 and 6. The filter above leaves out the workers' own lines, which name a thread.
    EXPECT_EQ(summaries, "===== PASS 2 tests\n===== PASS 4 tests\n===== PASS 6 tests\n");
    // Every verdict of the failing test, in any run, counts its own two
    // expectations.
    EXPECT_EQ(count_of(r.out, "===== FAIL 1 tests failed from TEST(fails): test N\302\260 1|"), 3u);
    EXPECT_EQ(count_of(r.out, "===== DONE 1 tests passed from TEST(fails): test N\302\260 1|"), 3u);
    EXPECT_EQ(count_of(r.out, "===== DONE 1 tests passed from TEST(passes): test N\302\260 0|"),
              3u);
    // Each test has at least one passing expectation, so a zero would mean that a count had gone
    // to another test.
    EXPECT_EQ(count_of(r.out, "===== DONE 0 tests passed"), 0u);
}

// The shell sets the limits on itself and then becomes the fixture through exec, so they apply to
// the fixture and not to this test program. The && keeps the fixture from starting if a limit
// cannot be set.
run_result run_many_tests_limited(const std::string &limits, const std::string &workers) {
    return run_program("/bin/sh", {"-c", limits + " && exec \"$0\" \"$@\"",
                                   fixture_path("many_tests"), "-u", "-p", workers, "-o"});
}

// With the default stack size set beyond what the machine can map, no worker
// thread can be created: the main thread does worker 0's share.
TEST(thread_start, failing_for_every_worker_leaves_the_tests_to_the_main_thread) {
    if (std::string(TEST_T_SANITIZER) == "thread")
        GTEST_SKIP() << "ThreadSanitizer's own start-up does not survive a huge stack limit";
    // The shell counts the stack limit in units of 1024 bytes, so 4294967296 stands for 4 TiB per
    // thread.
    run_result r = run_many_tests_limited("ulimit -s 4294967296", "3");
    // A clean exit without a message means that the threads did start, so there is no failure to
    // examine on this machine.
    if (r.exit_status == 0 && r.err.empty())
        GTEST_SKIP() << "threads still start with a huge default stack here";
    ASSERT_EQ(r.exit_status, 0) << r;
    // The bar's thread cannot start either; the run goes on without it.
    EXPECT_EQ(count_of(r.err, "could not start the progress bar"), 1u) << r.err;
    EXPECT_EQ(count_of(r.err, "could not start thread[0]"), 1u) << r.err;
    EXPECT_EQ(count_of(r.err, "the main thread runs the tests"), 1u) << r.err;
    // Three phrases were looked for but only two lines are expected: the failure of thread[0] and
    // the switch to the main thread are told in one line.
    EXPECT_EQ(lines_of(r.err).size(), 2u) << r.err;
    report rep = parse(split_at_merge(r.out).merged);
    EXPECT_EQ(rep.started_on.size(), 40u);
    // Creation stopped at the first worker, so the workers 1 and 2 have no header or summary in
    // the report.
    ASSERT_EQ(rep.workers.size(), 1u);
    EXPECT_EQ(rep.workers[0].ran, 40u);
    EXPECT_EQ(rep.run_tests, 40u);
    EXPECT_EQ(rep.run_passed, 32u);
    EXPECT_EQ(rep.run_failed, 8u);
}

// Address space for a few thread stacks only: creation stops at the first
// thread that cannot start, and the workers that did start drain the list.
TEST(thread_start, failing_part_way_leaves_the_tests_to_the_workers_started) {
    if (!std::string(TEST_T_SANITIZER).empty())
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit a small address space";
    // Each stack takes 102400 KiB, which is 100 MiB, and the whole address space is about 390 MiB.
    // At most three such stacks fit, so eight workers cannot all start.
    run_result r = run_many_tests_limited("ulimit -s 102400 && ulimit -v 400000", "8");
    ASSERT_EQ(r.exit_status, 0) << r;
    static const std::regex message(
        R"(test_t: could not start thread\[(\d+)\] \(.*\); the tests run on the (\d+) thread\(s\) started\n)");
    std::smatch m;
    // The pattern must cover the whole of standard error. A further message, such as one about the
    // bar, or no message at all leads to a skip, because the run then did not stop in the way
    // examined here.
    if (!std::regex_match(r.err, m, message))
        GTEST_SKIP() << "the limits did not stop part way here: " << r;
    std::size_t started = std::stoul(m[1]);
    // Threads are numbered from 0, so the index of the first one that failed equals the number
    // started: if thread[2] fails, threads 0 and 1 are running.
    EXPECT_EQ(std::stoul(m[2]), started);
    report rep = parse(split_at_merge(r.out).merged);
    EXPECT_EQ(rep.workers.size(), started);
    std::size_t ran = 0;
    for (const auto &[index, worker] : rep.workers) {
        EXPECT_LT(static_cast<std::size_t>(index), started);
        ran += worker.ran;
    }
    EXPECT_EQ(ran, 40u);
    EXPECT_EQ(rep.started_on.size(), 40u);
    EXPECT_EQ(rep.run_tests, 40u);
    // The run summary states the eight workers asked for, not the smaller number that started.
    EXPECT_EQ(rep.run_threads, 8);
}

} // namespace
