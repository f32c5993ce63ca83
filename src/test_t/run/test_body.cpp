// Calling a test's body. A C++ exception that leaves it fails the test with a
// block that names the exception, and the run goes on with the next test.
#include "test_body.hpp"

#include "assertion_report.hpp"
#include "bound_tests.hpp"
#include "test_registration.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <string>
#include <typeinfo>

namespace {

std::string readable(const std::type_info *type) {
    if (type == nullptr)
        return "unknown exception";
    int status = 0;
    char *name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : type->name();
    std::free(name);
    return text;
}

// The block names the test function as the test's other blocks do; a test
// registered with a description of its own is named by that description.
void exception_left(const func_t &test, const std::string &type, const char *what) {
    using namespace test_t_internal;
    const bound_test *bound = bound_of(test);
    if (bound != nullptr && bound->function != nullptr) {
        report_exception(bound->function, type.c_str(), what);
        return;
    }
    std::string function = function_of_description(test.description);
    report_exception(function.empty() ? test.description : function.c_str(), type.c_str(), what);
}

void ended_its_thread(const func_t &test) {
    using namespace test_t_internal;
    std::string function = function_of_description(test.description);
    report_failure(function.empty() ? test.description : function.c_str(),
                   "the test ended its thread (pthread_exit() or a cancellation) before the end "
                   "of its body");
}

} // namespace

char *test_t_describe_current_exception(void) {
    std::string text = readable(abi::__cxa_current_exception_type());
    try {
        throw;
    } catch (const std::exception &error) {
        text += ", what(): ";
        text += error.what();
    } catch (...) {
    }
    return test_t_copy_text(text.data(), text.size());
}

// The handler of the forced unwinding binds no object (the C++ runtime
// passes none for it), which the null check of UBSan reports.
__attribute__((no_sanitize("null"))) void test_t_internal::call_test_body(const func_t &test) {
    try {
        if (const bound_test *bound = bound_of(test))
            bound->run(bound->context);
        else
            test.func();
    } catch (abi::__forced_unwind &) {
        // A thread that pthread_exit or a cancellation is ending must go on
        // unwinding; the test fails, and the runner settles it on the way.
        ended_its_thread(test);
        throw;
    } catch (const std::exception &error) {
        exception_left(test, readable(&typeid(error)), error.what());
    } catch (...) {
        exception_left(test, readable(abi::__cxa_current_exception_type()), nullptr);
    }
}
