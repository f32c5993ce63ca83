// The text of one progress-bar frame, apart from the thread that draws it.
#ifndef TEST_T_PROGRESS_FRAME_HPP
#define TEST_T_PROGRESS_FRAME_HPP

#include <cstddef>
#include <string>

namespace test_t_internal {

// "\r[" and `width` cells, '#' up to the share of `tests` that the hand-out
// has reached when test `shown` is next in line, then the percentage and
// "test N° shown/last". Without tests the run is complete from the start:
// a full bar at 100%, test 0/0.
std::string progress_frame(std::size_t shown, std::size_t tests, std::size_t width);

} // namespace test_t_internal

#endif
