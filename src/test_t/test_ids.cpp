#include "test_ids.hpp"

#include <unordered_map>

namespace test_t_internal {

namespace {

constexpr std::string_view description_start = "TEST(";
constexpr std::string_view number_mark = "): test N\302\260 ";

bool kept_in_id(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

// A two-part name is written "suite, name": the comma joins the parts with a
// dot, the blanks around it go.
std::string id_text(std::string_view name) {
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

std::string name_of(std::string_view description) {
    if (description.substr(0, description_start.size()) == description_start) {
        std::size_t mark = description.rfind(number_mark);
        if (mark != std::string_view::npos && mark >= description_start.size())
            return id_text(
                description.substr(description_start.size(), mark - description_start.size()));
    }
    return id_text(description);
}

std::vector<std::string> test_ids(const func_t *list) {
    // Every run plans all registered tests: sized once, and the names
    // counted by views of the ids, without a copy of each.
    std::size_t count = 0;
    for (const func_t *node = list; node != nullptr; node = node->next)
        ++count;
    std::vector<std::string> ids;
    ids.reserve(count);
    for (const func_t *node = list; node != nullptr; node = node->next)
        ids.push_back(name_of(node->description == nullptr ? "" : node->description));
    struct holders_of_name {
        std::size_t count = 0;
        std::size_t next_rank = 0;
    };
    std::unordered_map<std::string_view, holders_of_name> holders;
    holders.reserve(count);
    for (const std::string &id : ids)
        ++holders[id].count;
    // The ranks are appended once every name has been looked up: the views
    // that key the table must not change under it.
    constexpr std::size_t no_rank = static_cast<std::size_t>(-1);
    std::vector<std::size_t> ranks(count, no_rank);
    for (std::size_t i = 0; i < count; ++i) {
        holders_of_name &h = holders[ids[i]];
        if (ids[i].empty() || h.count > 1)
            ranks[i] = h.next_rank++;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (ranks[i] != no_rank) {
            ids[i] += '#';
            ids[i] += std::to_string(ranks[i]);
        }
    }
    return ids;
}

} // namespace test_t_internal
