#include "alone_tests.hpp"

#include <algorithm>
#include <vector>

namespace test_t_internal {

namespace {

// Never released: a test that calls exit() while other workers still hand
// out tests finds it intact.
std::vector<void (*)(void)> &alone() {
    static auto *marked = new std::vector<void (*)(void)>();
    return *marked;
}

} // namespace

bool any_test_alone() {
    return !alone().empty();
}

bool runs_alone(const func_t &node) {
    const std::vector<void (*)(void)> &marked = alone();
    return !marked.empty() && std::find(marked.begin(), marked.end(), node.func) != marked.end();
}

} // namespace test_t_internal

void test_t_run_alone(void (*func)(void)) {
    test_t_internal::alone().push_back(func);
}
