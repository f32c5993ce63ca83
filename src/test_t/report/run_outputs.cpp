/*
 * Turns the settings of one run into registered listeners. The constructor makes an object for
 * each output asked for and adds it to the event list, which tells events in that order. The
 * destructor takes them off again, so the object has to outlive the run's events.
 */
#include "run_outputs.hpp"

#include "googletest_skip_line.hpp"
#include "junit_report.hpp"
#include "option_words.hpp"
#include "run_events.hpp"
#include "start_folder.hpp"
#include "tap_report.hpp"
#include "time_limit.hpp"
#include "trace_report.hpp"

#include <cstdlib>

namespace test_t_internal {

// The option wins whenever it is given: even an empty word returns here, and the variable is not
// consulted.
std::string trace_path() {
    if (const char *word = added_options().chrome_trace)
        return word;
    const char *variable = std::getenv("TEST_T_TRACE");
    return variable != nullptr ? variable : "";
}

bool tap_format() {
    return added_options().tap;
}

run_outputs::run_outputs(const run_settings &settings, std::string program) {
    if (!settings.junit_path.empty()) {
        junit_ = std::make_unique<junit_report>(settings.junit_path, std::move(program));
        events::listen(*junit_);
    }
    if (tap_format()) {
        tap_stream_ = take_standard_output_for_tap();
        // Without the stream no TAP listener is made, and the run goes on with its other outputs.
        if (tap_stream_ == nullptr)
            std::fprintf(stderr, "test_t: cannot set standard output aside for TAP; the text "
                                 "report stays there\n");
        else {
            tap_ = std::make_unique<tap_report>(tap_stream_);
            events::listen(*tap_);
        }
    }
    std::string trace = trace_path();
    if (!trace.empty()) {
        trace_ = std::make_unique<trace_report>(in_start_folder(trace));
        events::listen(*trace_);
    }
    // Zero or less means no limit.
    if (settings.timeout_ns > 0) {
        limit_ = std::make_unique<time_limit>(settings.timeout_ns);
        events::listen(*limit_);
    }
    if (added_options().filter_in_googletest_names) {
        skip_line_ = std::make_unique<googletest_skip_line>();
        events::listen(*skip_line_);
    }
}

run_outputs::~run_outputs() {
    // The list holds plain pointers, so each listener must leave it before the members are
    // destroyed; outputs not chosen are null here.
    for (events::listener *l : {static_cast<events::listener *>(skip_line_.get()),
                                static_cast<events::listener *>(limit_.get()),
                                static_cast<events::listener *>(trace_.get()),
                                static_cast<events::listener *>(tap_.get()),
                                static_cast<events::listener *>(junit_.get())}) {
        if (l != nullptr)
            events::stop_listening(*l);
    }
    // Closed after the loop, so that no event reaches the TAP listener once its stream is gone.
    if (tap_stream_ != nullptr)
        std::fclose(tap_stream_);
}

} // namespace test_t_internal
