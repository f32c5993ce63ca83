// Comparing a text with its expected file, with a readable diff on mismatch.
#include "test_t_support.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test_t_support {

namespace {

// Unlike lines_of, each line keeps its line feed: the diff shows where one is missing.
std::vector<std::string> lines_keeping_feeds(const std::string &text) {
    // Splits after each feed, so joining the lines gives back the text exactly: "a\nb" becomes
    // "a\n" and "b". Empty text gives no lines, and a final feed adds no empty line after it.
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            lines.push_back(text.substr(begin));
            break;
        }
        lines.push_back(text.substr(begin, end - begin + 1));
        begin = end + 1;
    }
    return lines;
}

// A line as the diff shows it: tabs visible, "$" where the line ends (so
// trailing blanks show), and a note when the last line has no line feed.
std::string shown(const std::string &line) {
    // The feed itself is dropped here and stands only as the closing mark: "a\tb \n" comes out as
    // a\tb $ with its blank still in view.
    std::string out;
    for (char c : line) {
        if (c == '\t')
            out += "\\t";
        else if (c != '\n')
            out += c;
    }
    return out + (!line.empty() && line.back() == '\n' ? "$" : "   (no line feed at the end)");
}

// One row of the diff. Only the index on the row's own side is sure to be in range: for '-' the
// actual_line is just the place reached in the other text and may equal its line count, and the
// same holds for expected_line on '+'.
struct edit {
    char kind; // ' ' same, '-' only expected, '+' only actual
    std::size_t expected_line;
    std::size_t actual_line;
};

// Longest common subsequence of lines; report texts are small enough for the
// quadratic table, and beyond that the lines are paired by position.
std::vector<edit> line_diff(const std::vector<std::string> &expected,
                            const std::vector<std::string> &actual) {
    std::size_t n = expected.size();
    std::size_t m = actual.size();
    std::vector<edit> edits;
    // Two texts of 2000 lines give exactly 4,000,000 and still use the table; 2001 by 2000 lines
    // go by position. There, one inserted line makes the lines after it count as changed unless
    // they happen to equal their neighbours.
    if (n * m > 4'000'000) {
        for (std::size_t i = 0; i < std::max(n, m); ++i) {
            if (i < n && i < m && expected[i] == actual[i]) {
                edits.push_back({' ', i, i});
                continue;
            }
            if (i < n)
                edits.push_back({'-', i, std::min(i, m)});
            if (i < m)
                edits.push_back({'+', std::min(i, n), i});
        }
        return edits;
    }
    // common[i][j] is the length of the longest common subsequence of the lines from expected[i]
    // and actual[j] onwards. The extra row and column of zeros stand for an exhausted text, so the
    // fill runs backwards without bounds checks.
    std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                                    : std::max(common[i + 1][j], common[i][j + 1]);
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks forward and drops the line whose loss keeps more in common. For expected a, b and
    // actual b, c, common[1][0] is 1 and common[0][1] is 0, so the rows are -a, b, +c. A tie takes
    // '-' first, which puts a replaced line above its replacement. Testing j == m before the table
    // keeps j + 1 inside the row.
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            edits.push_back({' ', i++, j++});
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            edits.push_back({'-', i++, j});
        } else {
            edits.push_back({'+', i, j++});
        }
    }
    return edits;
}

// Called only for texts that differ. As the lines keep their feeds, such texts differ in at least
// one line, so at least one row is marked and shown.
std::string readable_diff(const std::string &expected, const std::string &actual) {
    std::vector<std::string> expected_lines = lines_keeping_feeds(expected);
    std::vector<std::string> actual_lines = lines_keeping_feeds(actual);
    std::vector<edit> edits = line_diff(expected_lines, actual_lines);
    constexpr std::size_t context = 2;
    std::vector<bool> show(edits.size(), false);
    for (std::size_t k = 0; k < edits.size(); ++k) {
        if (edits[k].kind == ' ')
            continue;
        // The index is unsigned: without the test, k = 1 would wrap round instead of starting at
        // 0. A change at row 5 marks rows 3 to 7, and overlapping ranges merge.
        std::size_t from = k >= context ? k - context : 0;
        std::size_t to = std::min(edits.size(), k + context + 1);
        std::fill(show.begin() + static_cast<long>(from), show.begin() + static_cast<long>(to),
                  true);
    }
    std::ostringstream out;
    out << "(- expected line, + actual line, numbers are line numbers of each text, $ ends a "
           "line)\n";
    // A gap is written only once a later row is shown, so hidden rows at the start or in the
    // middle give one "..." and those at the end give none.
    bool gap = false;
    for (std::size_t k = 0; k < edits.size(); ++k) {
        if (!show[k]) {
            gap = true;
            continue;
        }
        if (gap)
            out << "  ...\n";
        gap = false;
        const edit &e = edits[k];
        char number[32];
        // An unchanged row takes the other branch, so it carries the line number of the expected
        // text, which may differ from its number in the actual one.
        if (e.kind == '+') {
            std::snprintf(number, sizeof number, "%5zu", e.actual_line + 1);
            out << "+ " << number << " | " << shown(actual_lines[e.actual_line]) << "\n";
        } else {
            std::snprintf(number, sizeof number, "%5zu", e.expected_line + 1);
            out << e.kind << " " << number << " | " << shown(expected_lines[e.expected_line])
                << "\n";
        }
    }
    return out.str();
}

// Only the exact value "1" switches to rewriting; unset, empty or "0" leaves the comparison on.
bool updating() {
    const char *update = std::getenv("TEST_T_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

} // namespace

std::string make_escapes_visible(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and pass for control bytes
    // below 0x20.
    for (unsigned char c : text) {
        if (c == 0x1B) {
            out += "\\e";
        } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

::testing::AssertionResult matches_golden(const std::string &actual,
                                          const std::string &expected_file) {
    std::string path = std::string(TEST_T_TESTS_SOURCE_DIR) + "/" + expected_file;
    std::string visible = make_escapes_visible(actual);
    if (updating()) {
        // Stores the visible form, because the file's content is later compared as it stands,
        // without being converted again.
        std::ofstream(path, std::ios::binary) << visible;
        return ::testing::AssertionSuccess() << "rewrote tests/" << expected_file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure()
               << "expected file tests/" << expected_file
               << " is missing; create it with TEST_T_UPDATE_GOLDEN=1. The actual text:\n"
               << visible;
    std::ostringstream content;
    content << in.rdbuf();
    std::string expected = content.str();
    if (expected == visible)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the text differs from tests/" << expected_file
           << " (rewrite it with TEST_T_UPDATE_GOLDEN=1 once the new text is right)\n"
           << readable_diff(expected, visible);
}

// A mismatch is a non-fatal failure, so the calling test goes on.
void expect_matches_golden(const std::string &actual, const std::string &expected_file) {
    EXPECT_TRUE(matches_golden(actual, expected_file));
}

} // namespace test_t_support
