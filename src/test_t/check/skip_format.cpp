// SKIP with a format and its arguments: the banner is formatted here, then
// written as a literal SKIP's.
#include "test_t.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void test_t_report_skip_format(const char *file, int line, const char *func, const char *format,
                               ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string message(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(message.data(), message.size() + 1, format, again);
    va_end(again);
    std::string banner =
        unicolour ? "===== SKIP" + message : "\033[0;32m===== SKIP" + message + "\033[0m";
    test_t_report_skip(banner.c_str(), file, line, func);
}
