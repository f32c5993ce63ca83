// Choosing tests by id with patterns: "*" matches any run of characters, "?"
// any one; patterns are separated by ":", and a "-" starts the patterns of
// the tests to leave out, at the front (then every test is in) or behind the
// ones to run, where a ":" may stand before it. "a*:b-a2" and "a*:b:-a2" run
// the tests whose id starts with a, and b, but not a2.
#ifndef TEST_T_TEST_FILTER_HPP
#define TEST_T_TEST_FILTER_HPP

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_t_internal {

bool glob_matches(std::string_view pattern, std::string_view text);

class test_filter {
  public:
    // Nothing, with `error` set, when the text has an empty pattern.
    static std::optional<test_filter> parse(std::string_view text, std::string &error);

    bool selects(std::string_view id) const;

    // From now on the patterns name tests as GoogleTest does (Suite.Name,
    // test_t.name for a one-part TEST(name)), and selects() takes ids still.
    void name_tests_as_googletest() { googletest_names_ = true; }

  private:
    bool googletest_names_ = false;
    std::vector<std::string> positive_;
    std::vector<std::string> negative_;
};

} // namespace test_t_internal

#endif
