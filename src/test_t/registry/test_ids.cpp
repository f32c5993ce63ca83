#include "test_ids.hpp"

#include <functional>

namespace test_t_internal {

namespace {

constexpr std::string_view description_start = "TEST(";
constexpr std::string_view number_mark = "): test N\302\260 ";

bool kept_in_id(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '/';
}

// A two-part name is written "suite, name": the comma joins the parts with a
// dot, the blanks around it go.
std::string id_text(std::string_view name) {
    if (name.find(',') == std::string_view::npos) {
        std::string id(name);
        for (char &c : id) {
            if (!kept_in_id(c))
                c = '_';
        }
        return id;
    }
    std::string id;
    id.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == ',') {
            while (!id.empty() && id.back() == ' ')
                id.pop_back();
            id += '.';
            while (i + 1 < name.size() && name[i + 1] == ' ')
                ++i;
        } else {
            id += kept_in_id(c) ? c : '_';
        }
    }
    return id;
}

} // namespace

std::string googletest_name(std::string_view id) {
    if (id.find('.') != std::string_view::npos)
        return std::string(id);
    std::string name(googletest_suite_of_one_part_tests);
    name += '.';
    name += id;
    return name;
}

std::string name_of(std::string_view description) {
    if (description.substr(0, description_start.size()) == description_start) {
        std::size_t mark = description.rfind(number_mark);
        if (mark != std::string_view::npos && mark >= description_start.size())
            return id_text(
                description.substr(description_start.size(), mark - description_start.size()));
    }
    return id_text(description);
}

// The holders of each name are found through a small open-addressing table
// of indices rather than a map of strings: no allocation per test, so that a
// program of 10,000 tests pays for its ids in a fraction of a millisecond.
std::vector<std::string> test_ids(const func_t *list) {
    std::vector<std::string> ids;
    std::size_t count = 0;
    for (const func_t *node = list; node != nullptr; node = node->next)
        ++count;
    ids.reserve(count);
    for (const func_t *node = list; node != nullptr; node = node->next)
        ids.push_back(name_of(node->description == nullptr ? "" : node->description));
    std::size_t slots = 16;
    while (slots < 2 * ids.size())
        slots *= 2;
    // Slot: 1 + the index of the first holder of a name, 0 when free.
    std::vector<std::size_t> table(slots, 0);
    // Per test: the index of the first holder of its name; per first holder:
    // how many hold the name, and how many of them are ranked so far.
    std::vector<std::size_t> first(ids.size());
    std::vector<std::size_t> holders(ids.size(), 0);
    std::vector<std::size_t> ranked(ids.size(), 0);
    std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::size_t slot = hash(ids[i]) & (slots - 1);
        while (table[slot] != 0 && ids[table[slot] - 1] != ids[i])
            slot = (slot + 1) & (slots - 1);
        if (table[slot] == 0)
            table[slot] = i + 1;
        first[i] = table[slot] - 1;
        ++holders[first[i]];
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::size_t name = first[i];
        if (holders[name] > 1 || ids[i].empty())
            ids[i] += "#" + std::to_string(ranked[name]++);
    }
    return ids;
}

} // namespace test_t_internal
