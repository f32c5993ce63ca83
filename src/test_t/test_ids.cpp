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
    std::vector<std::string> ids;
    std::unordered_map<std::string, std::size_t> holders;
    for (const func_t *node = list; node != nullptr; node = node->next) {
        ids.push_back(name_of(node->description == nullptr ? "" : node->description));
        ++holders[ids.back()];
    }
    std::unordered_map<std::string, std::size_t> ranks;
    for (std::string &id : ids) {
        if (id.empty() || holders[id] > 1) {
            std::size_t rank = ranks[id]++;
            id += '#';
            id += std::to_string(rank);
        }
    }
    return ids;
}

} // namespace test_t_internal
