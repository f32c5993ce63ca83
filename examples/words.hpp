// Splitting a line into words and joining words into a line: the code that
// split_test.cpp and join_test.cpp test.
#ifndef WORDS_HPP
#define WORDS_HPP

#include <sstream>
#include <string>
#include <vector>

// The words of `line`, separated by any run of blanks.
inline std::vector<std::string> split_words(const std::string &line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

inline std::string join_words(const std::vector<std::string> &words, char separator) {
    std::string line;
    for (const std::string &word : words) {
        if (!line.empty())
            line += separator;
        line += word;
    }
    return line;
}

#endif
