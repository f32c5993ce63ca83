// TEST's registration: the test's number within its file, its record, and
// the real names of the functions of tests that another user of __COUNTER__
// numbered apart from their descriptions.
#include "test_registration.hpp"

#include "test_t.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace test_t_internal {

namespace {

// The real name of the function of each renumbered test (one whose name
// carries a __COUNTER__ value other than its number), by the description it
// is listed with. Filled before main by the registration functions,
// read-only afterwards. Never released, so that a test that calls exit()
// while other workers still report finds it intact.
std::unordered_map<std::string, std::string> &renamed() {
    static auto *all = new std::unordered_map<std::string, std::string>();
    return *all;
}
bool any_renamed = false;

// The description with the number before its final "|" replaced by `number`.
std::string renumbered(const char *description, unsigned number) {
    std::string s(description);
    std::size_t stop = s.size();
    if (stop > 0 && s[stop - 1] == '|')
        --stop;
    std::size_t start = stop;
    while (start > 0 && s[start - 1] >= '0' && s[start - 1] <= '9')
        --start;
    return s.substr(0, start) + std::to_string(number) + s.substr(stop);
}

} // namespace

std::string function_of_description(const char *description) {
    if (any_renamed && description != nullptr) {
        auto found = renamed().find(description);
        if (found != renamed().end())
            return found->second;
    }
    return function_of_numbered_description(description);
}

std::string function_of_numbered_description(const char *description) {
    constexpr std::string_view start = "TEST(";
    constexpr std::string_view middle = "): test N\302\260 ";
    std::string_view text(description == nullptr ? "" : description);
    std::size_t close = text.rfind(middle);
    if (text.substr(0, start.size()) != start || close == std::string_view::npos ||
        text.back() != '|')
        return {};
    std::string name(text.substr(start.size(), close - start.size()));
    std::size_t comma = name.find(", ");
    if (comma != std::string::npos)
        name.replace(comma, 2, "_");
    std::size_t number = close + middle.size();
    return "TEST_" + name + "____" + std::string(text.substr(number, text.size() - 1 - number));
}

} // namespace test_t_internal

std::string test_t_internal::numbered_description(const char *description, long counter,
                                                  unsigned number) {
    if (counter == static_cast<long>(number))
        return description;
    // The description carries the number, the function's name the counter.
    any_renamed = true;
    std::string shown = renumbered(description, number);
    renamed()[shown] = function_of_numbered_description(description);
    return shown;
}

void test_t_register_test(void (*func)(void), const char *description, long counter,
                          unsigned *tests_in_file) {
    using namespace test_t_internal;
    unsigned number = (*tests_in_file)++;
    if (counter == static_cast<long>(number)) {
        append_func(func, description);
        return;
    }
    append_func(func, numbered_description(description, counter, number).c_str());
}
