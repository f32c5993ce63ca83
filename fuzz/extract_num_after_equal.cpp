// extract_num_after_equal_symbole_in_string on arbitrary texts, against the
// rule written out in command_line_rules.hpp.
#include "command_line_rules.hpp"
#include "test_t_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string arg = fuzz::text(data, size);
    fuzz::require(extract_num_after_equal_symbole_in_string(arg.c_str()) ==
                      fuzz::number_in(arg.c_str()),
                  "the number is the digits behind the last '='");
    return 0;
}
