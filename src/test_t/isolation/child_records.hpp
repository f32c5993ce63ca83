// What a test's child process tells the runner that supervises it, over a
// pipe: the records of its checks (so that every listener of the runner gets
// them as if the test ran in place), the output that a listener captures, how
// its counts moved and how it ended. Each record is a kind byte, a length and
// the fields; texts go as a length and their bytes.
#ifndef TEST_T_ISOLATION_CHILD_RECORDS_HPP
#define TEST_T_ISOLATION_CHILD_RECORDS_HPP

#include "../report/run_records.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_t_internal::isolation {

enum class record_kind : unsigned char {
    check_failed = 'F',
    skipped = 'S',
    output = 'O',
    // The body returned: the counts follow.
    finished = 'E',
    // The body called exit(); its status follows.
    called_exit = 'X',
    // The body called pthread_exit (or its thread was cancelled).
    thread_exited = 'P',
};

// How the counters of the run moved while the child ran its test: the
// run-wide ones and the test's own slot of a parallel run.
struct count_moves {
    std::uint64_t passed_in_run = 0;
    std::uint64_t failed_in_run = 0;
    std::uint64_t passed_in_slot = 0;
    std::uint64_t failed_in_slot = 0;
};

// Building one record in memory, written with one write.
class record_writer {
  public:
    explicit record_writer(record_kind kind);
    record_writer &number(std::uint64_t value);
    record_writer &text(std::string_view value);
    // A text that may be null: a flag, then the text.
    record_writer &maybe_null(const char *value);
    // The whole record, its length filled in.
    std::string_view finished();

  private:
    std::string bytes_;
};

record_writer &write_failure(record_writer &out, const events::check_failure &failure);
record_writer &write_skip(record_writer &out, const events::skip &where);
record_writer &write_moves(record_writer &out, const count_moves &moves);

// Reading the fields of one record, in the order they were written. A record
// cut short reads as zeros and empty texts; `complete()` says so.
class record_reader {
  public:
    explicit record_reader(std::string_view fields) : rest_(fields) {}
    std::uint64_t number();
    std::string_view text();
    // Null when the writer gave null; otherwise points into `texts`, which
    // must outlive the use.
    const char *maybe_null(std::string &texts);
    bool complete() const { return complete_; }

  private:
    std::string_view rest_;
    bool complete_ = true;
};

// A failure read back: the record's views point into `fields` (and `file`
// into `file_text`); both must outlive its use.
struct read_failure {
    events::check_failure failure{};
    std::string file_text;
    std::vector<std::string_view> context;
};
bool read_check_failure(record_reader &in, read_failure &out);

struct read_skip {
    events::skip where{};
    std::string file_text;
};
bool read_skip_record(record_reader &in, read_skip &out);

count_moves read_moves(record_reader &in);

// Splits the next whole record off the front of `pending`: its kind and
// fields (views into `pending`, valid until it changes). False while the
// record is not complete.
bool next_record(std::string_view pending, record_kind &kind, std::string_view &fields,
                 std::size_t &used);

} // namespace test_t_internal::isolation

#endif
