// The messages of _MSG checks and C++ `<<` messages, TEST_INFO's scoped
// context, and the count of failure blocks that fixtures read. All of it
// belongs to the calling thread: a test runs on one thread.
#include "failure_context.hpp"

#include "test_t.h"

#include <cstdarg>
#include <cstdio>

namespace test_t_internal {

namespace {

// Collects text ahead of a failure: the message functions add to pending_message until
// take_message empties it, info lines stack up in context, and the two failure counters only count
// upwards. Since all of this is thread_local, no function here takes a lock, and text built on one
// thread stays invisible to the others.
thread_local std::string pending_message;
thread_local std::vector<std::string> context;
thread_local unsigned long failure_blocks = 0;

// The first vsnprintf uses up `arguments`, so a second pass needs the copy made before it. A
// negative length means a formatting error and leaves the string as it was.
void append_formatted(std::string &to, const char *format, va_list arguments) {
    va_list again;
    va_copy(again, arguments);
    char small[256];
    int length = std::vsnprintf(small, sizeof small, format, arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    // The length excludes the terminator: 255 characters still fit the buffer, 256 take the second
    // pass.
    if (static_cast<std::size_t>(length) < sizeof small) {
        to.append(small, static_cast<std::size_t>(length));
    } else {
        std::size_t start = to.size();
        // The extra byte is room for the terminator that vsnprintf writes; the second resize drops
        // it.
        to.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&to[start], static_cast<std::size_t>(length) + 1, format, again);
        to.resize(start + static_cast<std::size_t>(length));
    }
    va_end(again);
}

} // namespace

std::string take_message() {
    // Swapping with an empty string hands the text over and clears it in one step, so no message
    // shows up in two blocks.
    std::string message;
    message.swap(pending_message);
    return message;
}

const std::vector<std::string> &context_lines() {
    return context;
}

void count_failure_block() {
    ++failure_blocks;
}

} // namespace test_t_internal

void test_t_message_format(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    test_t_internal::append_formatted(test_t_internal::pending_message, format, arguments);
    va_end(arguments);
}

void test_t_message_first(const char *format, ...) {
    std::string first;
    va_list arguments;
    va_start(arguments, format);
    test_t_internal::append_formatted(first, format, arguments);
    va_end(arguments);
    test_t_internal::pending_message.insert(0, first);
}

void test_t_message_text(const char *text, size_t size) {
    if (text == nullptr)
        test_t_internal::pending_message += "(null)";
    else
        test_t_internal::pending_message.append(text, size);
}

void test_t_message_address(const volatile void *address) {
    if (address == nullptr)
        test_t_internal::pending_message += "(null)";
    else
        test_t_message_format("%p", const_cast<const void *>(address));
}

void test_t_message_integer(char how, unsigned long long value) {
    char byte = static_cast<char>(value);
    switch (how) {
    case 'b':
        test_t_message_text(value != 0 ? "true" : "false", value != 0 ? 4 : 5);
        break;
    case 'c':
        test_t_message_text(&byte, 1);
        break;
    case 'd':
        // The cast restores the sign: a value with all 64 bits set prints as -1.
        test_t_message_format("%lld", static_cast<long long>(value));
        break;
    default:
        test_t_message_format("%llu", value);
    }
}

unsigned test_t_info_push(const char *format, ...) {
    auto &context = test_t_internal::context;
    // The depth before the push is what test_t_info_pop later cuts back to.
    auto depth = static_cast<unsigned>(context.size());
    context.emplace_back();
    va_list arguments;
    va_start(arguments, format);
    test_t_internal::append_formatted(context.back(), format, arguments);
    va_end(arguments);
    return depth;
}

void test_t_info_pop(unsigned *depth) {
    auto &context = test_t_internal::context;
    // Drops this line and those pushed after it: depth 1 with three lines removes two. The test
    // keeps resize from adding empty lines to a shorter stack.
    if (*depth < context.size())
        context.resize(*depth);
}

unsigned long test_t_failures_on_this_thread(void) {
    return test_t_internal::failure_blocks;
}

namespace {
// The ASSERT_ forms that failed on this thread, which left their function.
thread_local unsigned long fatal_failures = 0;
} // namespace

void test_t_count_fatal_failure(void) {
    ++fatal_failures;
}

unsigned long test_t_fatal_failures_on_this_thread(void) {
    return fatal_failures;
}
