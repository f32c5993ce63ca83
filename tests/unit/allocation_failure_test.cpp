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

// `make` returns a new record. Unhindered it hands over exactly the record's
// two blocks; with any one of its allocations refused it returns null and
// holds nothing. Returns how many allocations it made.
template <class Make> std::size_t expect_null_on_each_refusal(Make make) {
    decltype(make()) record = nullptr;
    tally whole = watch(failing_malloc::none, [&] { record = make(); });
    EXPECT_NE(record, nullptr);
    if (record != nullptr)
        record_free{}(record);
    EXPECT_EQ(whole.mallocs - whole.frees, record_blocks);

    for (std::size_t refused = 0; refused < whole.mallocs; ++refused) {
        SCOPED_TRACE(refused);
        tally t = watch(refused, [&] { record = make(); });
        EXPECT_TRUE(t.refused);
        EXPECT_EQ(record, nullptr);
        EXPECT_EQ(t.mallocs, t.frees);
    }
    return whole.mallocs;
}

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
    expect_null_on_each_refusal([] { return TypeParam::create_permutation(4); });
}

// Besides the result, the sorted copy and the taken positions.
TYPED_TEST(AllocationFailure, Translate) {
    auto p = this->filled();
    EXPECT_GT(expect_null_on_each_refusal([&] { return TypeParam::translate(p.get()); }),
              record_blocks);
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
    expect_null_on_each_refusal([] { return TypeParam::create_set_theoric(4); });
}

} // namespace
