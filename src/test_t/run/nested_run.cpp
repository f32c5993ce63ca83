#include "nested_run.hpp"

#include "assertion_report.hpp"
#include "guard/guard.hpp"
#include "run_status.hpp"
#include "test_registration.hpp"

#include <string>

bool test_t_internal::refused_inside_a_run(const char *entry) {
    if (!run_status::run_under_way())
        return false;
    // The block names the test as its other blocks do, and the entry point
    // when no test owns the calling thread.
    const char *test = guard::test_of_this_thread();
    std::string function = test != nullptr ? function_of_description(test) : "";
    if (function.empty())
        function = entry;
    std::string what = std::string(entry) + "() called while a run is under way: a run cannot " +
                       "start inside another one, refused";
    report_failure(function.c_str(), what.c_str());
    return true;
}
