// How a test's id is formed from its description and its neighbours.
#include "test_ids.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test_t_internal::name_of;
using test_t_internal::test_ids;

struct name_case {
    const char *description;
    const char *name;
};

void PrintTo(const name_case &c, std::ostream *os) {
    *os << '"' << c.description << '"';
}

class id_name : public ::testing::TestWithParam<name_case> {};

// The name is what stands between the parentheses of TEST; the number after it plays no part.
TEST_P(id_name, keeps_letters_digits_underscores_and_dots) {
    EXPECT_EQ(name_of(GetParam().description), GetParam().name);
}

// The comma between suite and name becomes a dot, with or without a space after it. Any other
// character an id cannot hold becomes an underscore: "a#1" gives "a_1", which keeps "#" free for
// ranks. "TEST(x" has no closing part, so its parenthesis is replaced like any other character.
INSTANTIATE_TEST_SUITE_P(
    descriptions, id_name,
    ::testing::Values(name_case{"TEST(alpha): test N\302\260 0|", "alpha"},
                      name_case{"TEST(size_permutation2): test N\302\260 12|", "size_permutation2"},
                      name_case{"TEST(): test N\302\260 6|", ""},
                      name_case{"TEST(suite, name): test N\302\260 3|", "suite.name"},
                      name_case{"TEST(suite,name): test N\302\260 3|", "suite.name"},
                      // Not the shape TEST writes: read whole.
                      name_case{"my test", "my_test"}, name_case{"a#1", "a_1"},
                      name_case{"TEST(x", "TEST_x"}, name_case{"", ""}));

// A list of registered tests built from descriptions, as append_func would.
class registry {
  public:
    // The order of the steps matters. All texts are stored before a node takes a pointer into one,
    // since a growing vector moves its strings and short ones carry their characters with them.
    // The nodes get their final size before they are linked, for the same reason. The last node
    // has no successor.
    explicit registry(const std::vector<std::string> &descriptions) {
        for (const std::string &d : descriptions)
            texts_.push_back(d);
        nodes_.resize(texts_.size());
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            nodes_[i] =
                func_t{texts_[i].data(), nullptr, i + 1 < nodes_.size() ? &nodes_[i + 1] : nullptr};
    }
    // Null for an empty registry, as for a program without tests.
    const func_t *head() const { return nodes_.empty() ? nullptr : &nodes_[0]; }

  private:
    // Owns the characters that the nodes point to. The nodes of a copied registry would still
    // point into the first one, so use it where it was built.
    std::vector<std::string> texts_;
    std::vector<func_t> nodes_;
};

// Writes a description in the shape that TEST gives it; the two octal bytes are the degree sign in
// UTF-8.
std::string described(const char *name, int n) {
    return std::string("TEST(") + name + "): test N\302\260 " + std::to_string(n) + "|";
}

TEST(ids, are_the_names_when_they_are_unique) {
    registry r({described("a", 0), described("b", 1), described("s, n", 2)});
    EXPECT_EQ(test_ids(r.head()), (std::vector<std::string>{"a", "b", "s.n"}));
}

// The first holder is ranked as well, so there is no bare "x" beside "x#1". The third x repeats
// the number 0 to show that ranks follow the place in the list and not the number in the
// description.
TEST(ids, rank_every_holder_of_a_shared_name_in_registry_order) {
    registry r({described("x", 0), described("y", 1), described("x", 2), described("x", 0)});
    EXPECT_EQ(test_ids(r.head()), (std::vector<std::string>{"x#0", "y", "x#1", "x#2"}));
}

// A lone test without a name would otherwise have an empty id, which no filter could name. Each
// name has its own count, so the "a" in between does not use up a rank.
TEST(ids, of_empty_names_are_ranks_alone_even_for_one) {
    registry one({described("", 0)});
    EXPECT_EQ(test_ids(one.head()), (std::vector<std::string>{"#0"}));
    registry three({described("", 0), described("a", 1), described("", 2), described("", 3)});
    EXPECT_EQ(test_ids(three.head()), (std::vector<std::string>{"#0", "a", "#1", "#2"}));
}

// Names are compared after their characters are replaced: all three become "a_b" and so need
// ranks, although the descriptions differ.
TEST(ids, stay_unique_when_names_differ_only_in_characters_ids_cannot_hold) {
    registry r({"a b", "a_b", "a-b"});
    EXPECT_EQ(test_ids(r.head()), (std::vector<std::string>{"a_b#0", "a_b#1", "a_b#2"}));
}

TEST(ids, of_no_test_are_none) {
    EXPECT_TRUE(test_ids(nullptr).empty());
}

} // namespace
