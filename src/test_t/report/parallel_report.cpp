// The report of a parallel run: per-thread lines, per-test verdicts, the run
// summary and the merge of the per-thread logs.
#include "test_t.h"

#include "counting.hpp"
#include "guard/guard.hpp"
#include "log_files.hpp"
#include "summary.hpp"
#include "parallel_state.hpp"
#include "report_line.hpp"
#include "report_lines.hpp"
#include "run_events.hpp"
#include "run_state.hpp"
#include "run_status.hpp"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

using namespace test_t_internal;

namespace {

// The summaries' seconds forms end in a blank before the line break.
const char *summary_end() {
    return report_unit() == time_unit::seconds ? " total) \n" : " total)\n";
}

// The run summary line as the main thread's log got it, for the verdict
// written again when that log lost some of it.
std::string run_summary_line;

void keep_run_summary(std::string_view text) {
    try {
        run_summary_line.assign(text);
    } catch (const std::bad_alloc &) {
        run_summary_line.clear();
    }
}

// After a log whose last line is cut: the next text starts a line of its own.
void end_cut_line(FILE *log, FILE *save) {
    if (!log_ends_mid_line(log))
        return;
    std::fputc('\n', stdout);
    if (save != nullptr)
        std::fputc('\n', save);
}

// The per-test slot of the test a worker just ran.
size_t slot_of(const char *description) {
    if (this_test_position != no_test)
        return this_test_position;
    long number = extract_num__f(description);
    return number < 0 ? no_test : static_cast<size_t>(number);
}

size_t count_in(const size_t *table, size_t slot) {
    return table != nullptr && slot < per_test_slots
               ? __atomic_load_n(&table[slot], __ATOMIC_RELAXED)
               : 0;
}

void add_to(size_t *table, size_t slot, size_t count) {
    if (count != 0 && table != nullptr && slot < per_test_slots)
        __atomic_fetch_add(&table[slot], count, __ATOMIC_RELAXED);
}

} // namespace

namespace test_t_internal {

void release_parallel_tables() {
    pthread_mutex_lock(&per_test_tables_lock);
    std::free(count_pass_test);
    std::free(count_fail_test);
    std::free(count_pass_thread);
    std::free(count_fail_thread);
    std::free(thread_test_failed_l);
    std::free(id_thread_self);
    std::free(f_ou_th);
    if (log_name_file_thrd != nullptr)
        std::free(log_name_file_thrd[0]);
    std::free(log_name_file_thrd);
    count_pass_test = count_fail_test = count_pass_thread = count_fail_thread = nullptr;
    thread_test_failed_l = nullptr;
    id_thread_self = nullptr;
    f_ou_th = nullptr;
    log_name_file_thrd = nullptr;
    per_test_slots = 0;
    pthread_mutex_unlock(&per_test_tables_lock);
}

} // namespace test_t_internal

void head_all_parallel_run(struct timespec *start) {
    *start = now();
    run_status::run_started();
    line()
        .marker(green, report_lines::rule)
        .text(" Running tests on ")
        .number(static_cast<long>(parallel_nb))
        .text(" threads\n")
        .write();
    events::run_started(planned_count, parallel_nb);
}

void head_parallel_run(struct timespec *start, size_t index) {
    long id = static_cast<long>(pthread_self());
    std::snprintf(log_name_file_thrd[index], log_name_size, "log_thread_%ld_id_%ld",
                  static_cast<long>(index), id);
    f_ou_th[index] = open_log(log_name_file_thrd[index], log_name_size, index);
    if (f_ou_th[index] != nullptr)
        guard::watch_log(f_ou_th[index], log_name_file_thrd[index], index);
    *start = now();
    line()
        .marker(green, report_lines::rule)
        .text(" Running tests on thread[")
        .number(static_cast<long>(index))
        .text("] ========== ==threadID== ")
        .number(id)
        .text(" \n")
        .write();
    events::worker_started(index);
}

void begin_execute_func_parallel(const char *description, struct timespec *start, size_t index) {
    *start = now();
    open_test(worker_record(index));
    line()
        .marker(green, report_lines::run_marker)
        .text(" ")
        .maybe_null(description)
        .text(report_lines::on_thread)
        .number(static_cast<long>(index))
        .text("]\n")
        .write();
    events::test_started(description, index);
}

void end_execute_func_parallel(const char *description, struct timespec start, size_t index) {
    struct timespec end = now();
    size_t slot = slot_of(description);
    // The expectations of the threads that the body started count too.
    foreign_counts others = end_test(worker_record(index));
    add_to(count_fail_test, slot, others.failed);
    add_to(count_pass_test, slot, others.passed);
    size_t failures = count_in(count_fail_test, slot);
    size_t passes = count_in(count_pass_test, slot);
    long thread = static_cast<long>(index);
    events::test_ended(passes, failures, diff_timespec_nanoseconds(end, start));
    if (failures != 0) {
        add_one(count_fail_global, mut_count_fail_global);
        run_status::test_failed();
        append_failed_list(&thread_test_failed_l[index], description);
        ++count_fail_thread[index];
        pthread_mutex_lock(&mut_global_list_fail);
        append_failed_list(&failed_l, description);
        pthread_mutex_unlock(&mut_global_list_fail);
        line()
            .marker(red, report_lines::fail_marker)
            .text(" ")
            .number(failures)
            .text(report_lines::tests_failed_from)
            .maybe_null(description)
            .text(report_lines::on_thread)
            .number(thread)
            .text("], ")
            .number(static_cast<long>(count_fail_thread[index]))
            .text(" tests failed on thread[")
            .number(thread)
            .text("]\n")
            .write();
    } else {
        ++count_pass_thread[index];
        add_one(count_pass_global, mut_count_pass_global);
    }
    line()
        .marker(failures != 0 ? red : green, report_lines::done_marker)
        .text(" ")
        .number(passes)
        .text(report_lines::tests_passed_from)
        .maybe_null(description)
        .text(" (")
        .elapsed(end, start)
        .text("), on thread[")
        .number(thread)
        .text("]\n\n")
        .write();
    guard::flush_if_due(report_stream(), end);
}

void stat_end_parallel_run(size_t count, struct timespec start, size_t index) {
    struct timespec end = now();
    events::worker_ended(index);
    long thread = static_cast<long>(index);
    line()
        .marker(green, report_lines::rule)
        .text(" ")
        .number(count)
        .text(" tests ran on thread[")
        .number(thread)
        .text("]. (")
        .elapsed(end, start)
        .text(summary_end())
        .write();
    line()
        .marker(green, report_lines::pass_marker)
        .text(" ")
        .number(count_pass_thread[index])
        .text(" tests passed on thread[")
        .number(thread)
        .text("]\n")
        .write();
    if (thread_test_failed_l[index] == nullptr)
        return;
    line()
        .marker(red, report_lines::fail_marker)
        .text(" ")
        .number(count_fail_thread[index])
        .text(" tests failed on thread[")
        .number(thread)
        .text("], listed below:\n")
        .write();
    list_failed_test(thread_test_failed_l[index]);
}

void stat_end_all_parallel_run(size_t count, struct timespec start) {
    struct timespec end = now();
    line summary;
    summary.marker(green, report_lines::rule)
        .text(" ")
        .number(count)
        .text(" tests ran on ")
        .number(static_cast<long>(parallel_nb))
        .text(" threads. (")
        .elapsed(end, start)
        .text(summary_end())
        .write();
    keep_run_summary(summary.view());
    write_run_verdicts();
    events::run_ended(count, count_pass_global, count_fail_global);
}

void final_parallel_test_(void) {
    for (size_t i = 0; i < parallel_nb; ++i) {
        for (failed_t *node = thread_test_failed_l[i]; node != nullptr;) {
            failed_t *next = node->next;
            std::free(node->description);
            std::free(node);
            node = next;
        }
    }
    pthread_mutex_destroy(&mut_global_list_fail);
    pthread_mutex_destroy(&mut_current_test);
    pthread_mutex_destroy(&mut_count_pass_global);
    pthread_mutex_destroy(&mut_count_fail_global);
    pthread_mutex_destroy(&mut_count_pass_local);
    pthread_mutex_destroy(&mut_count_fail_local);

    // Every log on disk before the merge begins: kept after a merge cut
    // short, they hold the whole report. What did not reach its file is
    // known then (and said before the rewind, which forgets a failed write).
    bool summary_lost = false;
    bool some_lost = false;
    for (size_t i = 0; i <= parallel_nb; ++i) {
        if (f_ou_th[i] == nullptr)
            continue;
        bool lost = report_lost_output(f_ou_th[i], log_name_file_thrd[i]);
        some_lost = some_lost || lost;
        summary_lost = summary_lost || (lost && i == parallel_nb);
    }
    guard::merge_starts();
    FILE *save = nullptr;
    if (savelog != nullptr)
        save = open_save_file(savelog);
    // The bar and any direct output of test bodies come before the merged logs.
    std::fflush(stdout);
    for (size_t i = 0; i <= parallel_nb; ++i) {
        if (f_ou_th[i] == nullptr)
            continue;
        copy_log(f_ou_th[i], save);
        end_cut_line(f_ou_th[i], save);
        close_log(f_ou_th[i]);
        f_ou_th[i] = nullptr;
    }
    if (save != nullptr) {
        report_lost_output(save, savelog);
        std::fclose(save);
    }
    report_lost_output(stdout, "standard output");
    guard::merge_complete();
    if (removelog) {
        for (size_t i = 0; i <= parallel_nb; ++i) {
            if (log_name_file_thrd[i][0] != '\0')
                remove_log(log_name_file_thrd[i]);
        }
    }
    release_run_folder();
    // Forget the run, so that a later run in this process starts afresh.
    release_parallel_tables();
    set_parallel_run(false);
    progress = false;
    current_fn = nullptr;
    this_thread_index = no_thread_index;
    // The main thread's log held the summary: the run summary line, the
    // verdict lines and the failed list go to standard output once more (the
    // run is over, so that is where the report goes now), whatever part of
    // the log got through. A report that lost lines says so at its end.
    if (some_lost) {
        if (summary_lost) {
            line().text(run_summary_line).write();
            write_run_verdicts();
        }
        line()
            .text("test_t: this report is incomplete: some of its lines could not be written to "
                  "the logs\n")
            .write();
        report_lost_output(stdout, "standard output");
    }
    guard::release_termination();
    run_status::run_finished();
}
