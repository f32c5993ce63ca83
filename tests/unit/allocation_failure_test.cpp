// When memory runs out the typed tools answer null or false and keep nothing:
// each malloc of a call is refused in turn.
#include "failing_malloc.hpp"
#include "tag_traits.hpp"

#include <algorithm>
#include <string>

namespace {

using failing_malloc::tally;
using failing_malloc::watch;

// What a successful constructor hands over: the record and its array.
constexpr std::size_t record_blocks = 2;

template <class Tag> class AllocationFailure : public ::testing::Test {
  protected:
    // With ties, so that the ranking takes its longest path.
    owned<typename Tag::permutation> filled() {
        owned<typename Tag::permutation> p(Tag::create_permutation(values_.size()));
        std::copy_n(values_.data(), values_.size(), p->array);
        return p;
    }

  private:
    elements<Tag> values_{{3, 1, 2, 1}};
};
using AllocatingTags =
    ::testing::Types<tags::TYPE_CHAR, tags::TYPE_U_INT, tags::TYPE_DOUBLE, tags::TYPE_STRING>;
TYPED_TEST_SUITE(AllocationFailure, AllocatingTags);

TYPED_TEST(AllocationFailure, CreatePermutation) {
    typename TypeParam::permutation *p = nullptr;
    tally whole = watch(failing_malloc::none, [&] { p = TypeParam::create_permutation(4); });
    ASSERT_NE(p, nullptr);
    owned<typename TypeParam::permutation> release(p);
    ASSERT_EQ(whole.mallocs - whole.frees, record_blocks);

    for (std::size_t refused = 0; refused < whole.mallocs; ++refused) {
        SCOPED_TRACE(refused);
        tally t = watch(refused, [&] { p = TypeParam::create_permutation(4); });
        EXPECT_TRUE(t.refused);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(t.mallocs, t.frees);
    }
}

TYPED_TEST(AllocationFailure, Translate) {
    auto p = this->filled();
    PERMUTATION_TYPE_SIZE_T *ranks = nullptr;
    tally whole = watch(failing_malloc::none, [&] { ranks = TypeParam::translate(p.get()); });
    ASSERT_NE(ranks, nullptr);
    owned<PERMUTATION_TYPE_SIZE_T> release(ranks);
    ASSERT_EQ(whole.mallocs - whole.frees, record_blocks);
    ASSERT_GT(whole.mallocs, record_blocks);

    for (std::size_t refused = 0; refused < whole.mallocs; ++refused) {
        SCOPED_TRACE(refused);
        tally t = watch(refused, [&] { ranks = TypeParam::translate(p.get()); });
        EXPECT_TRUE(t.refused);
        EXPECT_EQ(ranks, nullptr);
        EXPECT_EQ(t.mallocs, t.frees);
    }
}

// The last malloc is the counting array of the set-theoretic test, the only
// one whose failure is announced.
TYPED_TEST(AllocationFailure, IsPermutation) {
    auto p = this->filled();
    bool answer = false;
    tally whole = watch(failing_malloc::none, [&] { answer = TypeParam::is_permutation(p.get()); });
    ASSERT_TRUE(answer);
    ASSERT_EQ(whole.mallocs, whole.frees);

    for (std::size_t refused = 0; refused < whole.mallocs; ++refused) {
        SCOPED_TRACE(refused);
        ::testing::internal::CaptureStdout();
        tally t = watch(refused, [&] { answer = TypeParam::is_permutation(p.get()); });
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(t.refused);
        EXPECT_FALSE(answer);
        EXPECT_EQ(t.mallocs, t.frees);
        EXPECT_EQ(out, refused + 1 == whole.mallocs ? "can't alloc count_array_i\n" : "");
    }
}

template <class Tag> class SetTheoricAllocationFailure : public ::testing::Test {};
TYPED_TEST_SUITE(SetTheoricAllocationFailure, UnsignedTags);

TYPED_TEST(SetTheoricAllocationFailure, CreateSetTheoric) {
    typename TypeParam::set_theoric *s = nullptr;
    tally whole = watch(failing_malloc::none, [&] { s = TypeParam::create_set_theoric(4); });
    ASSERT_NE(s, nullptr);
    owned<typename TypeParam::set_theoric> release(s);
    ASSERT_EQ(whole.mallocs - whole.frees, record_blocks);

    for (std::size_t refused = 0; refused < whole.mallocs; ++refused) {
        SCOPED_TRACE(refused);
        tally t = watch(refused, [&] { s = TypeParam::create_set_theoric(4); });
        EXPECT_TRUE(t.refused);
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(t.mallocs, t.frees);
    }
}

} // namespace
