/*
 * Builds one bar frame as a string; the leading carriage return lets each frame overwrite the
 * last.
 */
#include "progress_frame.hpp"

#include <cstdio>

namespace test_t_internal {

std::string progress_frame(std::size_t shown, std::size_t tests, std::size_t width) {
    std::string text = "\r[";
    if (tests == 0) {
        text.append(width, '#');
        return text + "|100%, test N\302\260 0/0]";
    }
    // Nonzero `tests` is settled above; shown 4 of 10 at width 20 gives 5 * 20 / 10 = 10.
    std::size_t filled = (shown + 1) * width / tests;
    for (std::size_t cell = 0; cell < width; ++cell)
        text += cell <= filled ? '#' : ' ';
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "|%ld%%, test N\302\260 %ld/%ld]",
                  static_cast<long>((shown + 1) * 100 / tests), static_cast<long>(shown),
                  static_cast<long>(tests - 1));
    return text + numbers;
}

} // namespace test_t_internal
