// Text made safe for an XML 1.0 document in UTF-8.
#ifndef TEST_T_JUNIT_XML_TEXT_HPP
#define TEST_T_JUNIT_XML_TEXT_HPP

#include <string>
#include <string_view>

namespace test_t_junit {

// Escapes the markup characters and the quotes. A byte that XML 1.0 cannot
// hold in any form (control characters other than tab, line feed and
// carriage return, and bytes that are not well-formed UTF-8 or that encode
// U+FFFE or U+FFFF) is written as the text \xHH, its value in hexadecimal.
// In element content tab and line feed stay as they are; a carriage return,
// which a parser would turn into a line feed, becomes a character reference.
std::string escape_text(std::string_view text);

// As escape_text, for a value in double quotes: tab, line feed and carriage
// return become character references, which a parser keeps, where it would
// turn them into blanks.
std::string escape_attribute(std::string_view text);

// As escape_text, appended to `out`, for documents written piece by piece.
void append_escaped_text(std::string &out, std::string_view text);

} // namespace test_t_junit

#endif
