// Normalising the parts of a report that differ between runs.
#include "test_t_support.hpp"

#include <regex>

namespace test_t_support {

std::string normalise(const std::string &text) {
    // A time is "%lf" or "%ld" (possibly negative) followed by its unit.
    static const std::regex time(R"(\(-?[0-9]+(\.[0-9]+)? (ms|s|ns)( total)?\))");
    static const std::regex thread_id(R"(==threadID== -?[0-9]+)");
    static const std::regex log_name(R"((log_(principal_)?thread_[0-9]+_id_)-?[0-9]+)");
    std::string result = std::regex_replace(text, time, "(<T> $2$3)");
    result = std::regex_replace(result, thread_id, "==threadID== <ID>");
    return std::regex_replace(result, log_name, "$1<ID>");
}

} // namespace test_t_support
