/*
 * Registers tests that carry a function and a context pointer, as nodes of the same list that
 * plain tests use. Each node holds the placeholder bound_body as its function, and bound_of
 * recognises it by that address to reach the data behind it. Hooks to run after the tests are kept
 * here as well, under a lock of their own.
 */
#include "bound_tests.hpp"

#include "run_state.hpp"
#include "test_registration.hpp"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace test_t_internal {

namespace {

// The node's function: the runner recognises it and calls the bound body
// with its data instead. Called by anything else (a program that walks the
// list itself), it has nothing to run.
void bound_body() {}

} // namespace

const bound_test *bound_of(const func_t &node) {
    if (node.func != bound_body)
        return nullptr;
    // Valid only because node is the first member of bound_test, so both share one address.
    return reinterpret_cast<const bound_test *>(&node);
}

namespace {

std::mutex hooks_lock;
std::vector<void (*)(void)> &after_tests_hooks() {
    // Never deleted, so the vector stays usable during static initialisation and exit.
    static auto *hooks = new std::vector<void (*)(void)>();
    return *hooks;
}

} // namespace

void run_after_tests_hooks() {
    std::vector<void (*)(void)> hooks;
    {
        std::lock_guard<std::mutex> hold(hooks_lock);
        // Taking the hooks out under the lock and calling them without it lets a hook register
        // another without deadlock; that one waits for the next call.
        hooks.swap(after_tests_hooks());
    }
    for (void (*hook)(void) : hooks)
        hook();
}

} // namespace test_t_internal

void test_t_after_tests(void (*hook)(void)) {
    std::lock_guard<std::mutex> hold(test_t_internal::hooks_lock);
    test_t_internal::after_tests_hooks().push_back(hook);
}

void test_t_register_bound_test(void (*run)(void *), void *context, const char *name, long counter,
                                unsigned *tests_in_file, const char *function, unsigned flags) {
    using namespace test_t_internal;
    unsigned number = (*tests_in_file)++;
    std::string numbered = std::string("TEST(") + name + "): test N\302\260 ";
    std::string description = numbered + std::to_string(number) + "|";
    if (counter >= 0)
        description = numbered_description((numbered + std::to_string(counter) + "|").c_str(),
                                           counter, number);
    // From malloc, because clear_all_func releases nodes with std::free. The context pointer is
    // stored as it is, so its target must outlive the run.
    auto *test = static_cast<bound_test *>(std::malloc(sizeof(bound_test)));
    if (test == nullptr)
        out_of_memory("registering a test");
    *test = bound_test{func_t{copy_of_description(description.c_str()), bound_body, nullptr}, run,
                       context, function, flags};
    append_node(&test->node);
}

// Row 2 of "s" is registered as "s/2"; the counter -1 keeps the per-file number in its
// description.
void test_t_register_row(void (*run)(void *), void *row, const char *name, size_t k,
                         unsigned *tests_in_file, const char *function) {
    std::string numbered = std::string(name) + "/" + std::to_string(k);
    test_t_register_bound_test(run, row, numbered.c_str(), -1, tests_in_file, function, 0);
}
