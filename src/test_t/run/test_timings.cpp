/*
 * Carries test times from one run to the next through a text file. A recorder with a path
 * allocates one slot per registered test, note fills the slots while the recorder lives, and its
 * destructor merges them into the file's earlier times. longest_first reads the same file to order
 * a plan.
 */
#include "test_timings.hpp"

#include "run_plan.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace test_t_internal::test_timings {

namespace {

// By registry position: each test's slot is written by the one thread that
// runs it, and read after the run.
std::vector<std::int64_t> *times = nullptr;

std::map<std::string, std::int64_t> read_file(const std::string &path) {
    std::map<std::string, std::int64_t> known;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t tab = line.rfind('\t');
        // A line without a tab, or with nothing before it, names no test and is skipped.
        if (tab == std::string::npos || tab == 0)
            continue;
        char *end = nullptr;
        long long ns = std::strtoll(line.c_str() + tab + 1, &end, 10);
        // The number must fill the rest of the line: "a\t12" is kept, "a\t12x" and "a\t-1" are
        // not.
        if (end == line.c_str() + tab + 1 || *end != '\0' || ns < 0)
            continue;
        known[line.substr(0, tab)] = ns;
    }
    return known;
}

} // namespace

recorder::recorder(const std::string &path, const run_plan &plan) : path_(path), plan_(plan) {
    if (path_.empty())
        return;
    // -1 marks a test that has not ended, since 0 is a valid time.
    times = new std::vector<std::int64_t>(count_tests, -1);
}

recorder::~recorder() {
    if (path_.empty())
        return;
    std::map<std::string, std::int64_t> known = read_file(path_);
    for (const planned_test &test : plan_.tests) {
        std::int64_t ns = test.position < times->size() ? (*times)[test.position] : -1;
        // A slot still at -1 leaves the time read from the file in place.
        if (ns >= 0 && test.id != nullptr)
            known[test.id] = ns;
    }
    delete times;
    times = nullptr;
    // Written beside and renamed over: a reader never sees half a file.
    std::string temporary = path_ + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto &[id, ns] : known)
            out << id << '\t' << ns << '\n';
        if (!out) {
            std::fprintf(stderr, "test_t: cannot write the timings file %s\n", path_.c_str());
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        std::fprintf(stderr, "test_t: cannot write the timings file %s\n", path_.c_str());
        std::remove(temporary.c_str());
    }
}

void note(const planned_test &test, std::int64_t elapsed_ns) {
    // Without a recorder that has a path there are no slots, and the time is dropped.
    if (times != nullptr && test.position < times->size())
        (*times)[test.position] = elapsed_ns;
}

void longest_first(std::vector<planned_test> &tests, const std::string &path) {
    std::map<std::string, std::int64_t> known = read_file(path);
    if (known.empty())
        return;
    auto time_of = [&](const planned_test &test) -> std::int64_t {
        if (test.id == nullptr)
            return -1;
        auto found = known.find(test.id);
        return found == known.end() ? -1 : found->second;
    };
    // Unknown tests count as -1, below any stored time: 5, unknown, 9 becomes 9, 5, unknown.
    std::stable_sort(tests.begin(), tests.end(), [&](const planned_test &a, const planned_test &b) {
        return time_of(a) > time_of(b);
    });
}

} // namespace test_t_internal::test_timings
