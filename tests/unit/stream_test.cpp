// The stream rule on a thread that is not one of a parallel run's threads.
#include "framework_globals.hpp"

#include <regex>

namespace {

// The tests set ordered, is_parallel_nb and f_ou_th themselves and restore nothing in their
// bodies.
class stream_rule : public unit::framework_globals {};

// Sets one flag at a time, so each call sees only half of the ordered and parallel pair.
TEST_F(stream_rule, is_standard_output_outside_an_ordered_parallel_run) {
    ordered = true;
    EXPECT_EQ(test_t_stream(), stdout);
    ordered = false;
    is_parallel_nb = true;
    EXPECT_EQ(test_t_stream(), stdout);
}

TEST_F(stream_rule, unknown_thread_writes_to_standard_output_never_through_index_minus_1) {
    FILE *logs[3] = {stderr, stderr, stderr};
    // Index -1 from here is logs[0], a valid element holding stderr, so a lookup through
    // f_ou_th[-1] would return stderr and fail the comparison with stdout instead of reading
    // outside the array.
    f_ou_th = logs + 1;
    ordered = true;
    is_parallel_nb = true;
    ::testing::internal::CaptureStderr();
    FILE *stream = test_t_stream();
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stream, stdout);
    // regex_match must cover the whole capture, so a second message would fail too; the source
    // line number may vary.
    EXPECT_TRUE(std::regex_match(message, std::regex("src/test_t/registry\\.cpp:[0-9]+:"
                                                     "id_of_thread_executed\\(\\): something "
                                                     "wrong on id_of_thread_executed\n")))
        << message;
}

TEST_F(stream_rule, thread_lookup_outside_a_run_gives_minus_1) {
    ::testing::internal::CaptureStderr();
    long index = id_of_thread_executed();
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(index, -1);
    EXPECT_NE(message.find("something wrong on id_of_thread_executed"), std::string::npos);
}

} // namespace
