#include "xml_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct escape_case {
    std::string input;
    std::string text;
    std::string attribute;
};

TEST(XmlEscape, TextAndAttributes) {
    using namespace std::string_literals;
    const escape_case cases[] = {
        {"TEST(first): test N\xC2\xB0 0|", "TEST(first): test N\xC2\xB0 0|",
         "TEST(first): test N\xC2\xB0 0|"},
        {"a & b < c > d", "a &amp; b &lt; c &gt; d", "a &amp; b &lt; c &gt; d"},
        {"\"quoted\" 'too'", "&quot;quoted&quot; &apos;too&apos;",
         "&quot;quoted&quot; &apos;too&apos;"},
        {"&amp;", "&amp;amp;", "&amp;amp;"},
        {"]]>", "]]&gt;", "]]&gt;"},
        // Parsers keep tab and line feed in content but not in attributes,
        // and turn a carriage return into a line feed everywhere.
        {"one\ntwo\tthree\r\n", "one\ntwo\tthree&#13;\n", "one&#10;two&#9;three&#13;&#10;"},
        // Control bytes have no form in XML 1.0; DEL has.
        {"\x1B[0;31m====\x1B[0m", "\\x1B[0;31m====\\x1B[0m", "\\x1B[0;31m====\\x1B[0m"},
        {"\x01\x08\x0B\x0C\x0E\x1F\x7F", "\\x01\\x08\\x0B\\x0C\\x0E\\x1F\x7F",
         "\\x01\\x08\\x0B\\x0C\\x0E\\x1F\x7F"},
        {"a\0b"s, "a\\x00b", "a\\x00b"},
        // Well-formed UTF-8 of every length stays.
        {"\xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD", "\xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD",
         "\xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD"},
        // Bytes that are not well-formed UTF-8, or encode no XML character.
        {"\xFF", "\\xFF", "\\xFF"},
        {"\x80x", "\\x80x", "\\x80x"},
        {"\xE2\x82", "\\xE2\\x82", "\\xE2\\x82"},
        {"\xE2\x82<", "\\xE2\\x82&lt;", "\\xE2\\x82&lt;"},
        {"\xC0\xAF", "\\xC0\\xAF", "\\xC0\\xAF"},
        {"\xE0\x80\xAF", "\\xE0\\x80\\xAF", "\\xE0\\x80\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
        {"\xEF\xBF\xBE", "\\xEF\\xBF\\xBE", "\\xEF\\xBF\\xBE"},
        {"\xEF\xBF\xBF", "\\xEF\\xBF\\xBF", "\\xEF\\xBF\\xBF"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},
        {"", "", ""},
    };
    for (const escape_case &c : cases) {
        EXPECT_EQ(test_t_junit::escape_text(c.input), c.text) << c.input;
        EXPECT_EQ(test_t_junit::escape_attribute(c.input), c.attribute) << c.input;
    }
}

} // namespace
