/*
 * Turns check failures, skips and counter moves into byte records and back. A record is a kind
 * byte, a 32-bit length and the fields: numbers as eight raw bytes in the machine's own order,
 * texts as a number for the size followed by the bytes. Nothing in a record labels its fields, so
 * each read function must take them in exactly the order in which its write function put them. On
 * the reading side next_record() cuts one record off the pending bytes, and a record_reader then
 * walks its fields.
 */
#include "child_records.hpp"

#include <cstring>

namespace test_t_internal::isolation {

namespace {

constexpr std::size_t header_size = 1 + sizeof(std::uint32_t);

} // namespace

// The length is not known yet: four zero bytes hold its place until finished() fills them in.
record_writer::record_writer(record_kind kind) {
    bytes_.reserve(256);
    bytes_.push_back(static_cast<char>(kind));
    bytes_.append(sizeof(std::uint32_t), '\0');
}

record_writer &record_writer::number(std::uint64_t value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes_.append(raw, sizeof raw);
    return *this;
}

record_writer &record_writer::text(std::string_view value) {
    number(value.size());
    bytes_.append(value.data(), value.size());
    return *this;
}

// The flag keeps a null apart from an empty string. A text follows in both cases, so the reader
// takes the same two fields either way.
record_writer &record_writer::maybe_null(const char *value) {
    number(value == nullptr ? 0 : 1);
    return text(value == nullptr ? std::string_view() : std::string_view(value));
}

// The length leaves out the header. The view points into this writer's bytes, so the writer must
// outlive its use.
std::string_view record_writer::finished() {
    auto length = static_cast<std::uint32_t>(bytes_.size() - header_size);
    std::memcpy(&bytes_[1], &length, sizeof length);
    return bytes_;
}

record_writer &write_failure(record_writer &out, const events::check_failure &failure) {
    // Widened through a signed type, so that a negative line survives the trip: -1 is read back as
    // -1.
    out.maybe_null(failure.file)
        .number(static_cast<std::uint64_t>(static_cast<std::int64_t>(failure.line)))
        .text(failure.function)
        .number(static_cast<std::uint64_t>(failure.kind))
        .text(failure.operation)
        .number(failure.expression_count);
    // The count goes out uncut but at most three texts follow; read_check_failure() applies the
    // same limit, so the two must change together.
    for (std::size_t i = 0; i < failure.expression_count && i < 3; ++i)
        out.text(failure.expressions[i]);
    out.number(failure.value_count);
    for (std::size_t i = 0; i < failure.value_count && i < 4; ++i)
        out.text(failure.values[i]);
    out.text(failure.message).number(failure.context_count);
    for (std::size_t i = 0; i < failure.context_count; ++i)
        out.text(failure.context[i]);
    return out.text(failure.block);
}

record_writer &write_skip(record_writer &out, const events::skip &where) {
    return out.maybe_null(where.file)
        .number(static_cast<std::uint64_t>(static_cast<std::int64_t>(where.line)))
        .text(where.function)
        .text(where.reason);
}

record_writer &write_moves(record_writer &out, const count_moves &moves) {
    return out.number(moves.passed_in_run)
        .number(moves.failed_in_run)
        .number(moves.passed_in_slot)
        .number(moves.failed_in_slot);
}

std::uint64_t record_reader::number() {
    std::uint64_t value = 0;
    // Dropping the rest makes every later read give 0 or an empty text, so callers can read all
    // fields and check complete() once at the end.
    if (rest_.size() < sizeof value) {
        complete_ = false;
        rest_ = {};
        return 0;
    }
    std::memcpy(&value, rest_.data(), sizeof value);
    rest_.remove_prefix(sizeof value);
    return value;
}

std::string_view record_reader::text() {
    std::uint64_t size = number();
    if (size > rest_.size()) {
        complete_ = false;
        rest_ = {};
        return {};
    }
    std::string_view value = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return value;
}

// The copy in `texts` supplies the terminating null that a view lacks; the pointer holds only
// while `texts` is alive and unchanged.
const char *record_reader::maybe_null(std::string &texts) {
    bool present = number() != 0;
    texts = std::string(text());
    return present ? texts.c_str() : nullptr;
}

// The failure's file and context point into `out` itself, so `out` has to stay in place while the
// failure is used.
bool read_check_failure(record_reader &in, read_failure &out) {
    events::check_failure &f = out.failure;
    f.file = in.maybe_null(out.file_text);
    f.line = static_cast<int>(static_cast<std::int64_t>(in.number()));
    f.function = in.text();
    f.kind = static_cast<events::check_kind>(in.number());
    f.operation = in.text();
    f.expression_count = in.number();
    for (std::size_t i = 0; i < f.expression_count && i < 3; ++i)
        f.expressions[i] = in.text();
    // Cut only after the loop: a count of 5 came with three texts, and becomes 3 here.
    f.expression_count = f.expression_count < 3 ? f.expression_count : 3;
    f.value_count = in.number();
    for (std::size_t i = 0; i < f.value_count && i < 4; ++i)
        f.values[i] = in.text();
    f.value_count = f.value_count < 4 ? f.value_count : 4;
    f.message = in.text();
    std::uint64_t contexts = in.number();
    // Checking complete() ends the loop at the first missing text, however large the count claims
    // to be.
    for (std::uint64_t i = 0; i < contexts && in.complete(); ++i)
        out.context.push_back(in.text());
    // Taken after the loop, because push_back may move the elements.
    f.context = out.context.data();
    f.context_count = out.context.size();
    f.block = in.text();
    return in.complete();
}

bool read_skip_record(record_reader &in, read_skip &out) {
    out.where.file = in.maybe_null(out.file_text);
    out.where.line = static_cast<int>(static_cast<std::int64_t>(in.number()));
    out.where.function = in.text();
    out.where.reason = in.text();
    return in.complete();
}

count_moves read_moves(record_reader &in) {
    count_moves moves;
    moves.passed_in_run = in.number();
    moves.failed_in_run = in.number();
    moves.passed_in_slot = in.number();
    moves.failed_in_slot = in.number();
    return moves;
}

// Returns false, with the outputs untouched, until a whole record is pending. Four counter moves
// make 32 bytes of fields, so `used` is 37 and 36 pending bytes are not enough. `fields` is a view
// into `pending`.
bool next_record(std::string_view pending, record_kind &kind, std::string_view &fields,
                 std::size_t &used) {
    if (pending.size() < header_size)
        return false;
    std::uint32_t length = 0;
    std::memcpy(&length, pending.data() + 1, sizeof length);
    if (pending.size() - header_size < length)
        return false;
    kind = static_cast<record_kind>(pending[0]);
    fields = pending.substr(header_size, length);
    used = header_size + length;
    return true;
}

} // namespace test_t_internal::isolation
