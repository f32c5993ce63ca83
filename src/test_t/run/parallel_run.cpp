// The parallel run: set-up of its tables, the worker threads that pull tests
// off the shared list, and the hand-over to the final step.
#include "test_t.h"

#include "bound_tests.hpp"
#include "guard/guard.hpp"
#include "isolation/alone_tests.hpp"
#include "log_files.hpp"
#include "nested_run.hpp"
#include "counting.hpp"
#include "parallel_state.hpp"
#include "report_line.hpp"
#include "run_control.hpp"
#include "run_node.hpp"
#include "run_plan.hpp"
#include "run_state.hpp"
#include "runner_thread.hpp"
#include "summary.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace test_t_internal;

namespace test_t_internal {

size_t next_position = 0;
size_t planned_count = 0;

namespace {

const run_plan *running_plan = nullptr;

} // namespace

namespace {

// Tests that run alone (TEST_ALONE): while the plan has one, the hand-out
// counts the tests running, under mut_current_test, and a worker waits for
// its next test while that is an alone one and others run, or while an
// alone one runs. A plan without one pays nothing.
bool plan_has_alone = false;
std::size_t tests_running = 0;
bool alone_running = false;
pthread_cond_t turn_changed = PTHREAD_COND_INITIALIZER;

void wait_for_turn() {
    while (current_fn != nullptr) {
        bool next_alone = runs_alone(*running_plan->tests[next_position].node);
        if (!alone_running && (!next_alone || tests_running == 0))
            return;
        pthread_cond_wait(&turn_changed, &mut_current_test);
    }
}

} // namespace

bool take_next_test(const planned_test *&test) {
    pthread_mutex_lock(&mut_current_test);
    test = nullptr;
    bool last = false;
    if (plan_has_alone)
        wait_for_turn();
    if (current_fn != nullptr) {
        test = &running_plan->tests[next_position++];
        last = next_position >= planned_count;
        current_fn = last ? nullptr : const_cast<func_t *>(running_plan->tests[next_position].node);
        if (plan_has_alone) {
            ++tests_running;
            alone_running = runs_alone(*test->node);
        }
    }
    pthread_mutex_unlock(&mut_current_test);
    if (last)
        hand_out_ended();
    return test != nullptr;
}

void test_done(const planned_test &) {
    if (!plan_has_alone)
        return;
    pthread_mutex_lock(&mut_current_test);
    --tests_running;
    alone_running = false;
    pthread_mutex_unlock(&mut_current_test);
    pthread_cond_broadcast(&turn_changed);
}

} // namespace test_t_internal

namespace {

bool set_up_failed = false;

// What outlives a worker's thread when a test ends it: the worker's start
// stamp, and whether its header is written and its share done.
struct worker_share {
    struct timespec start {};
    bool started = false;
    bool done = false;
};
std::vector<worker_share> worker_shares;

template <class T> T *zeroed(size_t n) {
    // One entry at least, so that a run without tests still has its tables.
    return static_cast<T *>(std::calloc(n == 0 ? 1 : n, sizeof(T)));
}

bool allocate_tables(size_t workers, size_t tests) {
    f_ou_th = zeroed<FILE *>(workers + 1);
    log_name_file_thrd = zeroed<char *>(workers + 1);
    char *names = zeroed<char>((workers + 1) * log_name_size);
    count_pass_test = zeroed<size_t>(tests);
    count_fail_test = zeroed<size_t>(tests);
    thread_test_failed_l = zeroed<failed_t *>(workers);
    count_pass_thread = zeroed<size_t>(workers);
    count_fail_thread = zeroed<size_t>(workers);
    id_thread_self = zeroed<pthread_t>(workers + 1);
    bool complete = f_ou_th && log_name_file_thrd && names && count_pass_test && count_fail_test &&
                    thread_test_failed_l && count_pass_thread && count_fail_thread &&
                    id_thread_self;
    if (!complete) {
        std::free(names);
        release_parallel_tables();
        return false;
    }
    for (size_t i = 0; i <= workers; ++i)
        log_name_file_thrd[i] = names + i * log_name_size;
    per_test_slots = tests;
    return true;
}

void report_start_failure(size_t index, int error, size_t started) {
    if (started == 0)
        std::fprintf(stderr,
                     "test_t: could not start thread[%zu] (%s); the main thread runs the tests\n",
                     index, std::strerror(error));
    else
        std::fprintf(stderr,
                     "test_t: could not start thread[%zu] (%s); the tests run on the %zu "
                     "thread(s) started\n",
                     index, std::strerror(error), started);
}

// The set-up of a parallel run of `plan`, which outlives the run.
void set_up(const run_plan &plan) {
    running_plan = &plan;
    set_up_failed = false;
    if (savelog != nullptr)
        ordered = true;
    progress = ordered;
    set_parallel_run(true);
    // The sizes below overflow long before memory would run out.
    if (parallel_nb >= SIZE_MAX / log_name_size - 1 || !allocate_tables(parallel_nb, count_tests)) {
        set_up_failed = true;
        return;
    }
    fix_run_folder();
    prepare_worker_records(parallel_nb);
    worker_shares.assign(parallel_nb, worker_share{});
    this_thread_index = static_cast<long>(parallel_nb);
    id_thread_self[parallel_nb] = pthread_self();
    std::snprintf(log_name_file_thrd[parallel_nb], log_name_size, "log_principal_thread_%ld_id_%ld",
                  static_cast<long>(parallel_nb), static_cast<long>(pthread_self()));
    f_ou_th[parallel_nb] = open_log(log_name_file_thrd[parallel_nb], log_name_size, parallel_nb);
    if (f_ou_th[parallel_nb] != nullptr)
        guard::watch_log(f_ou_th[parallel_nb], log_name_file_thrd[parallel_nb], parallel_nb);
    next_position = 0;
    planned_count = plan.tests.size();
    current_fn = planned_count != 0 ? const_cast<func_t *>(plan.tests[0].node) : nullptr;
    plan_has_alone =
        any_test_alone() && std::any_of(plan.tests.begin(), plan.tests.end(),
                                        [](const planned_test &t) { return runs_alone(*t.node); });
    tests_running = 0;
    alone_running = false;
    hand_out_starts();
    pthread_mutex_init(&mut_global_list_fail, nullptr);
    pthread_mutex_init(&mut_current_test, nullptr);
    pthread_mutex_init(&mut_count_pass_global, nullptr);
    pthread_mutex_init(&mut_count_fail_global, nullptr);
    pthread_mutex_init(&mut_count_pass_local, nullptr);
    pthread_mutex_init(&mut_count_fail_local, nullptr);
}

} // namespace

void init_parallel_test_(void) {
    // Called on its own, it sets up a run of every registered test.
    static run_plan whole_registry;
    whole_registry = plan_run(f_beging, nullptr, nullptr, false);
    set_up(whole_registry);
}

void run_all_tests_parallel(size_t workers) {
    if (refused_inside_a_run("run_all_tests_parallel"))
        return;
    test_t_internal::run_plan_in_parallel(plan_run(f_beging, nullptr, nullptr, false), workers);
}

void test_t_internal::run_plan_in_parallel(const run_plan &plan, size_t workers) {
    // A pool without workers would never drain the list: run on one.
    parallel_nb = workers == 0 ? 1 : workers;
    set_up(plan);
    if (set_up_failed) {
        std::fprintf(stderr,
                     "test_t: not enough memory for a parallel run on %zu threads; the tests run "
                     "sequentially\n",
                     parallel_nb);
        set_parallel_run(false);
        progress = false;
        run_plan_sequentially(plan);
        return;
    }
    struct timespec start;
    run_control::start_run();
    {
        run_control::framing_lines framing;
        head_all_parallel_run(&start);
    }
    disabled_of_plan disabled(plan);

    pthread_t progress_thread;
    bool progress_started = false;
    if (progress) {
        int error = pthread_create(&progress_thread, nullptr, run_progress_tests, nullptr);
        progress_started = error == 0;
        if (!progress_started)
            std::fprintf(stderr, "test_t: could not start the progress bar (%s)\n",
                         std::strerror(error));
    }

    if (!plan.tests.empty())
        guard::arm();
    std::unique_ptr<pthread_t[]> handles(new (std::nothrow) pthread_t[parallel_nb]);
    std::unique_ptr<size_t[]> indices(new (std::nothrow) size_t[parallel_nb]);
    size_t started = 0;
    if (handles && indices) {
        for (size_t i = 0; i < parallel_nb; ++i) {
            indices[i] = i;
            int error = pthread_create(&handles[i], nullptr, run_parallel_tests, &indices[i]);
            if (error != 0) {
                // Later attempts would fail alike; the started workers drain the list.
                report_start_failure(i, error, started);
                break;
            }
            ++started;
        }
    } else {
        report_start_failure(0, ENOMEM, 0);
    }
    if (started == 0) {
        // Nothing could be started: the main thread does worker 0's share.
        size_t first = 0;
        this_thread_index = 0;
        run_parallel_tests(&first);
        this_thread_index = static_cast<long>(parallel_nb);
    }
    for (size_t i = 0; i < started; ++i)
        join_runner(handles[i], {run_parallel_tests, &indices[i], &worker_shares[i].done});
    if (progress_started)
        pthread_join(progress_thread, nullptr);

    run_after_tests_hooks();
    stat_end_all_parallel_run(plan.tests.size() - run_control::not_run_count(), start);
    handles.reset();
    indices.reset();
    final_parallel_test_();
}

void *run_parallel_tests(void *arg) {
    size_t index = *static_cast<size_t *>(arg);
    this_thread_index = static_cast<long>(index);
    id_thread_self[index] = pthread_self();
    // A worker whose thread a test ended goes on on a new thread, without a
    // second header.
    worker_share *share = index < worker_shares.size() ? &worker_shares[index] : nullptr;
    struct timespec own_start;
    struct timespec &start = share != nullptr ? share->start : own_start;
    if (share == nullptr || !share->started) {
        run_control::framing_lines framing;
        head_parallel_run(&start, index);
        if (share != nullptr)
            share->started = true;
    }
    execute_test_parallel(index);
    {
        run_control::framing_lines framing;
        stat_end_parallel_run(count_pass_thread[index] + count_fail_thread[index], start, index);
    }
    // The log's last lines reach the file here, beside the other workers'
    // last tests, and not in the main thread's merge after them all.
    if (ordered && f_ou_th[index] != nullptr)
        std::fflush(f_ou_th[index]);
    if (share != nullptr)
        share->done = true;
    return nullptr;
}

void execute_test_parallel(size_t index) {
    const planned_test *test = nullptr;
    // The hand-out learns of the test's end also when the body ends the
    // worker's thread (the unwinding runs the destructor).
    struct done_at_end {
        const planned_test *test;
        ~done_at_end() { test_done(*test); }
    };
    while (take_next_test(test)) {
        done_at_end done{test};
        run_one(*test->node, test, index);
    }
}
