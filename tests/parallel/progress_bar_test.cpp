// The progress bar as a program writes it into a pipe.
#include "progress_frame.hpp"
#include "report_text.hpp"
#include "test_t_support.hpp"

using namespace test_t_support;
using namespace parallel_report;
using test_t_internal::progress_frame;

namespace {

struct bar_case {
    // The text is joined directly to "-w", giving "-w80", "-w=0" and "-w17", so both spellings of
    // the option are covered. The field cells holds the number it should be read as.
    const char *width;
    std::size_t cells;
};

void PrintTo(const bar_case &c, std::ostream *os) {
    *os << "-w" << c.width;
}

class bar_in_a_pipe : public ::testing::TestWithParam<bar_case> {};

// Twelve tests of 40 ms on two workers: several hand-outs to show, each
// frame drawn once, in hand-out order, and a line break after the last.
TEST_P(bar_in_a_pipe, gets_each_changed_frame_once_and_a_final_line_break) {
    run_result r =
        run_fixture("slow_handout", {"-u", "-p", "2", "-o", std::string("-w") + GetParam().width});
    ASSERT_EQ(r.exit_status, 0) << r;
    ordered_output out = split_at_merge(r.out);
    ASSERT_EQ(out.direct.rfind("\r[", 0), 0u) << make_escapes_visible(out.direct);
    ASSERT_EQ(out.direct.back(), '\n');
    EXPECT_EQ(count_of(out.direct, "\n"), 1u);
    std::vector<std::string> frames = frames_of(out.direct);
    ASSERT_FALSE(frames.empty());
    // The position shown runs from 0 to 11, which gives twelve different frames at most. Fewer are
    // accepted, since two hand-outs may fall between two drawings.
    EXPECT_LE(frames.size(), 12u);
    std::size_t previous = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::size_t shown = previous;
        // The search begins at the previous position. A repeated frame stops there at once and
        // fails the EXPECT_GT below, while an earlier frame is not found and runs on to 12. The
        // carriage return is put back because frames_of strips it.
        while (shown < 12 && "\r" + frames[i] != progress_frame(shown, 12, GetParam().cells))
            ++shown;
        ASSERT_LT(shown, 12u) << "frame " << i << " is no frame of the run: " << frames[i];
        if (i > 0) {
            EXPECT_GT(shown, previous) << "frame " << i << " repeats or goes back";
        }
        previous = shown;
    }
    EXPECT_EQ(parse(out.merged).run_tests, 12u);
}

INSTANTIATE_TEST_SUITE_P(widths, bar_in_a_pipe,
                         ::testing::Values(bar_case{"80", 80}, bar_case{"=0", 0},
                                           bar_case{"17", 17}),
                         [](const ::testing::TestParamInfo<bar_case> &info) {
                             return "width_" + std::to_string(info.param.cells);
                         });

TEST(bar, without_a_test_is_one_full_frame) {
    run_result r = run_fixture("no_test_registered", {"-u", "-p", "2", "-o"});
    ASSERT_EQ(r.exit_status, 0) << r;
    ordered_output out = split_at_merge(r.out);
    // No -w is given, so this also fixes the default width of 80 cells.
    EXPECT_EQ(out.direct, progress_frame(0, 0, 80) + "\n");
    // The same frame is spelled out so that the check does not rest on progress_frame alone. The
    // two octal bytes are the degree sign in UTF-8.
    EXPECT_EQ(out.direct, "\r[" + std::string(80, '#') + "|100%, test N\302\260 0/0]\n");
    EXPECT_MATCHES_GOLDEN(normalise(out.merged), "parallel/expected/no_test_two_workers.txt");
}

TEST(bar, is_not_drawn_without_ordered_logs) {
    run_result r = run_fixture("slow_handout", {"-u", "-p", "2"});
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_EQ(parse(r.out).run_tests, 12u);
}

TEST(bar, too_wide_to_draw_is_left_out_with_a_message_and_the_run_goes_on) {
    run_result r = run_fixture("slow_handout", {"-u", "-p", "2", "-o", "-w", "100000000000000"});
    ASSERT_EQ(r.exit_status, 0) << r;
    EXPECT_NE(r.err.find("too wide"), std::string::npos) << r;
    ordered_output out = split_at_merge(r.out);
    // Not even the final line break of a bar is written.
    EXPECT_EQ(out.direct, "");
    EXPECT_EQ(parse(out.merged).run_tests, 12u);
}

} // namespace
