// extract_string_after_equal_symbole_in_string on arbitrary texts, against the
// rule written out in command_line_rules.hpp.
#include "command_line_rules.hpp"
#include "test_t_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string arg = fuzz::text(data, size);
    fuzz::require(extract_string_after_equal_symbole_in_string(arg.data()) ==
                      fuzz::text_in(arg.data()),
                  "the text starts behind the first '=' that has text after it");
    return 0;
}
