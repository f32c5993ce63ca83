// The stream rule on a thread that is not one of a parallel run's threads.
#include "framework_globals.hpp"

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

// A thread without an index that no test owns (one that main started, say):
// its lines go to standard output, and none of them brings a fault line of
// the thread lookup along.
TEST_F(stream_rule, unknown_thread_writes_to_standard_output_never_through_index_minus_1) {
    FILE *logs[3] = {stderr, stderr, stderr};
    f_ou_th = logs + 1;
    ordered = true;
    is_parallel_nb = true;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    FILE *stream = test_t_stream();
    std::fputs("a line of a thread without a log\n", stream);
    std::fflush(stream);
    std::fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(stream, stderr);
    EXPECT_EQ(out, "a line of a thread without a log\n");
    EXPECT_EQ(message, "");
}

TEST_F(stream_rule, thread_lookup_outside_a_run_gives_minus_1) {
    ::testing::internal::CaptureStderr();
    long index = id_of_thread_executed();
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(index, -1);
    EXPECT_NE(message.find("something wrong on id_of_thread_executed"), std::string::npos);
}

} // namespace
