/*
 * Turns the parsed options into one run: settings are read and checked, a plan of tests is made
 * from them, and the plan is then listed or executed. Unusable settings end the process in
 * refuse(), while a filter that selects nothing returns early, before any output is set up. What
 * the run needs around it, such as report outputs, timings and isolation, lives in an inner block,
 * so its destructors have finished before the premature exit file is removed. Rounds and workers
 * are handled last, in run().
 */
#include "command_line_run.hpp"

#include "googletest_flags.hpp"
#include "isolation/isolated_run.hpp"
#include "premature_exit_file.hpp"
#include "run_control.hpp"
#include "run_outputs.hpp"
#include "test_timings.hpp"
#include "start_folder.hpp"
#include "run_plan.hpp"
#include "run_settings.hpp"
#include "run_status.hpp"
#include "option_words.hpp"
#include "supervised_run.hpp"
#include "standard_descriptors.hpp"
#include "verdict_file.hpp"
#include "test_t_core.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace test_t_internal {

namespace {

// Never returns, so a caller may use the checked value right after the call without an else.
[[noreturn]] void refuse(const std::string &reason) {
    std::fprintf(stderr, "test_t: %s; no test runs\n", reason.c_str());
    run_status::command_line_rejected();
    std::exit(2);
}

// Creates the file if it is missing and leaves its content alone, as touch
// does: the file says something by being there.
void touch(const std::string &path, const char *what) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "test_t: cannot create the %s %s (%s)\n", what, path.c_str(),
                     std::strerror(errno));
        return;
    }
    close(fd);
}

// The tests to run and the disabled ones, in the registry's order.
void list(const run_plan &plan) {
    auto test = plan.tests.begin();
    auto disabled = plan.disabled.begin();
    while (test != plan.tests.end() || disabled != plan.disabled.end()) {
        // A merge of two lists, each already ordered by position. With tests at 0 and 3 and a
        // disabled one at 1, it takes 0, then 1 because 3 < 1 is false, then 3 because the
        // disabled list has ended. The end checks come first so that neither iterator is
        // dereferenced past its list.
        bool take_test = disabled == plan.disabled.end() ||
                         (test != plan.tests.end() && test->position < disabled->position);
        const planned_test &next = take_test ? *test++ : *disabled++;
        std::fputs(next.id, stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    verdict_file::list_written(plan);
}

// The program's file name, the JUnit classname of its tests.
std::string program_name(int argc, char **argv) {
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0')
        return "test_t";
    const char *slash = std::strrchr(argv[0], '/');
    // "build/unit" gives "unit"; a name that ends in a slash has nothing after it and is kept
    // whole.
    return slash != nullptr && slash[1] != '\0' ? slash + 1 : argv[0];
}

void run_round(const run_plan &plan, bool parallel, std::size_t workers) {
    if (parallel)
        run_plan_in_parallel(plan, workers);
    else
        run_plan_sequentially(plan);
}

void run(const run_plan &plan) {
    // The end of a parallel run forgets that it was one: every round is.
    bool parallel = is_parallel_nb;
    std::size_t workers = parallel_nb;
    std::size_t rounds = run_control::chosen().rounds;
    // A single round calls neither start_round() nor write_flaky(); those belong to repeated runs,
    // whose rounds count from 1.
    if (rounds == 1) {
        run_round(plan, parallel, workers);
        return;
    }
    for (std::size_t round = 1; round <= rounds; ++round) {
        run_control::start_round(round);
        run_round(plan, parallel, workers);
    }
    run_control::write_flaky();
}

} // namespace

void run_from_command_line(int argc, char **argv) {
    // Must precede whatever opens a file: open() hands out the lowest free number, so a file could
    // otherwise become descriptor 1 or 2 and receive the report.
    reopen_closed_standard_descriptors();
    // A negative verdict_status means that no supervision was asked for; 0 is a status like the
    // others.
    if (added_options().verdict_status >= 0 && !test_t_list)
        run_under_supervision(added_options().verdict_status);
    std::string error;
    std::optional<run_settings> settings = read_run_settings(error, program_name(argc, argv));
    if (!settings)
        refuse(error);
    if (settings->plain)
        unicolour = true;
    // Both pointers lead into `settings`, which has to outlive their use; null means no filter or
    // no shard.
    const test_filter *filter = settings->filter ? &*settings->filter : nullptr;
    const shard *share = settings->share ? &*settings->share : nullptr;
    // Every output but the text report names the tests by their ids.
    bool with_ids = test_t_list || settings->googletest_list || !settings->junit_path.empty() ||
                    tap_format() || !trace_path().empty() || !settings->timings_path.empty();
    run_plan plan = plan_run(f_beging, filter, share, with_ids, settings->also_run_disabled);
    // Done before the early returns below, so a shard whose filter matches nothing still leaves
    // its file.
    if (share != nullptr && !settings->shard_status_file.empty())
        touch(settings->shard_status_file, "shard status file");
    if (filter != nullptr && plan.matched == 0 && plan.disabled.empty()) {
        std::fprintf(stderr, "test_t: no test matches the filter \"%s\"; no test runs\n",
                     settings->filter_text.c_str());
        run_status::nothing_selected();
        return;
    }
    if (settings->googletest_list) {
        list_in_googletest_format(plan);
        return;
    }
    if (test_t_list) {
        list(plan);
        return;
    }
    // Declared outside the block so that it outlasts the outputs. An exit() during the run never
    // reaches the removal at the end.
    std::optional<premature_exit_file> under_way;
    if (!settings->premature_exit_file.empty())
        under_way.emplace(in_start_folder(settings->premature_exit_file));
    settings->junit_path = in_start_folder(settings->junit_path);
    settings->timings_path = in_start_folder(settings->timings_path);
    if (settings->shuffle)
        run_control::shuffle(plan.tests,
                             settings->seed != 0 ? settings->seed : run_control::seed_from_clock());
    // Longest first: the last test a worker starts is a short one.
    if (!settings->timings_path.empty() && is_parallel_nb)
        test_timings::longest_first(plan.tests, settings->timings_path);

    {
        // Destroyed in reverse order: isolation is switched off first, then the timings recorder
        // goes, then the outputs. The choices must be set before run(), which reads the number of
        // rounds from them.
        run_outputs outputs(*settings, program_name(argc, argv));
        test_timings::recorder timings(settings->timings_path, plan);
        isolation::run_scope isolated(settings->isolate, settings->timeout_ns);
        run_control::choices control;
        control.fail_fast = settings->fail_fast;
        control.brief = settings->brief;
        control.rounds = settings->rounds;
        run_control::choose(control);
        run(plan);
    }
    if (under_way)
        under_way->remove_at_end();
}

} // namespace test_t_internal
