// SKIP's banner and its colour, for a literal message and for a format with
// its arguments.
#include "test_t.h"

#include <cstdarg>
#include <cstdio>
#include <string>

// Builds the skip banner and hands it to test_t_report_skip. The format variant expands its
// arguments first and then calls the literal one, so the colour is decided in one place.
void test_t_skip(const char *file, int line, const char *func, const char *message) {
    std::string banner = unicolour ? "===== SKIP" : "\033[0;32m===== SKIP";
    banner += message;
    if (!unicolour)
        banner += "\033[0m";
    test_t_report_skip(banner.c_str(), file, line, func);
}

void test_t_report_skip_format(const char *file, int line, const char *func, const char *format,
                               ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    // This pass only measures, and it uses up `arguments`, hence the copy for the second. A failed
    // or empty format gives an empty message.
    int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string message(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(message.data(), message.size() + 1, format, again);
    va_end(again);
    test_t_skip(file, line, func, message.c_str());
}
