#include "test_filter.hpp"

#include "test_ids.hpp"

namespace test_t_internal {

namespace {

// The ":"-separated patterns of `text`; false when one of them is empty.
bool split_patterns(std::string_view text, std::vector<std::string> &patterns) {
    for (;;) {
        std::size_t colon = text.find(':');
        std::string_view pattern = text.substr(0, colon);
        if (pattern.empty())
            return false;
        patterns.emplace_back(pattern);
        if (colon == std::string_view::npos)
            return true;
        text.remove_prefix(colon + 1);
    }
}

bool any_matches(const std::vector<std::string> &patterns, std::string_view id) {
    for (const std::string &pattern : patterns) {
        if (glob_matches(pattern, id))
            return true;
    }
    return false;
}

} // namespace

// The usual two-cursor match: on a mismatch, the last "*" takes one more
// character and the match resumes behind it, so no input costs more than
// the product of the two lengths.
bool glob_matches(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::optional<test_filter> test_filter::parse(std::string_view text, std::string &error) {
    test_filter filter;
    std::size_t dash = text.find('-');
    std::string_view positive = text.substr(0, dash);
    // "POS:-NEG": the ":" in front of the "-" only separates the two lists.
    if (dash != std::string_view::npos && dash > 1 && positive.back() == ':')
        positive.remove_suffix(1);
    bool complete = true;
    if (positive.empty() && dash != std::string_view::npos)
        filter.positive_.emplace_back("*");
    else
        complete = split_patterns(positive, filter.positive_);
    if (complete && dash != std::string_view::npos)
        complete = split_patterns(text.substr(dash + 1), filter.negative_);
    if (!complete) {
        error = "the filter \"" + std::string(text) + "\" has an empty pattern";
        return std::nullopt;
    }
    return filter;
}

bool test_filter::selects(std::string_view id) const {
    std::string name;
    if (googletest_names_ && id.find('.') == std::string_view::npos) {
        name = googletest_name(id);
        id = name;
    }
    return any_matches(positive_, id) && !any_matches(negative_, id);
}

} // namespace test_t_internal
