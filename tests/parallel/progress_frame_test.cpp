// The text of one progress-bar frame.
#include "progress_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using test_t_internal::progress_frame;

namespace {

std::string bar(std::size_t filled, std::size_t empty) {
    return std::string(filled, '#') + std::string(empty, ' ');
}

struct frame_case {
    const char *what;
    // The position counts from 0, so with 21 tests it runs from 0 to 20, and the text shows "0/20"
    // up to "20/20".
    std::size_t shown;
    std::size_t tests;
    std::size_t width;
    std::string expected;
};

void PrintTo(const frame_case &c, std::ostream *os) {
    *os << c.what;
}

class frame_text : public ::testing::TestWithParam<frame_case> {};

TEST_P(frame_text, is_as_drawn) {
    const frame_case &c = GetParam();
    EXPECT_EQ(progress_frame(c.shown, c.tests, c.width), c.expected) << c.what;
}

// For the second of 21 tests in 80 cells, 2 * 80 / 21 is 7 and one more cell makes 8, while 2 *
// 100 / 21 gives 9%. For no tests the bar is full at 100%, with no division by zero.
INSTANTIATE_TEST_SUITE_P(
    cases, frame_text,
    ::testing::Values(
        frame_case{"21 tests, first in line", 0, 21, 80,
                   "\r[" + bar(4, 76) + "|4%, test N\302\260 0/20]"},
        frame_case{"21 tests, one handed out", 1, 21, 80,
                   "\r[" + bar(8, 72) + "|9%, test N\302\260 1/20]"},
        frame_case{"21 tests, the last in line", 20, 21, 80,
                   "\r[" + bar(80, 0) + "|100%, test N\302\260 20/20]"},
        frame_case{"no cells", 0, 21, 0, "\r[|4%, test N\302\260 0/20]"},
        frame_case{"no cells, the last in line", 20, 21, 0, "\r[|100%, test N\302\260 20/20]"},
        frame_case{"one test", 0, 1, 10, "\r[" + bar(10, 0) + "|100%, test N\302\260 0/0]"},
        frame_case{"one cell", 0, 3, 1, "\r[#|33%, test N\302\260 0/2]"},
        frame_case{"no test: complete from the start", 0, 0, 10,
                   "\r[" + bar(10, 0) + "|100%, test N\302\260 0/0]"},
        frame_case{"no test and no cells", 0, 0, 0, "\r[|100%, test N\302\260 0/0]"}));

TEST(frame_text, fills_one_more_cell_than_the_share_until_the_bar_is_full) {
    for (std::size_t shown = 0; shown < 21; ++shown) {
        // At position 19 this is 1600 / 21 + 1 = 77 cells. At position 20 it would be 81, so the
        // minimum holds it at 80.
        std::size_t filled = std::min<std::size_t>((shown + 1) * 80 / 21 + 1, 80);
        std::string frame = progress_frame(shown, 21, 80);
        // The part compared is the carriage return and bracket, the 80 cells and the closing bar;
        // the percentage is left to the cases above.
        EXPECT_EQ(frame.substr(0, 2 + 80 + 1), "\r[" + bar(filled, 80 - filled) + "|") << shown;
    }
}

} // namespace
