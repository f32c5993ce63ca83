/*
 * Turns arbitrary bytes into text that an XML 1.0 document in UTF-8 can hold. All three public
 * functions run the same loop, escape, which copies runs of plain bytes whole and decides on the
 * others one at a time. Bytes from 0x80 up are kept only when allowed_sequence accepts the
 * sequence they start. The flag in_attribute changes the treatment of tab and line feed alone.
 */
#include "xml_text.hpp"

#include <array>
#include <cstdint>

namespace test_t_junit {

namespace {

// The length of the well-formed UTF-8 sequence of an allowed character at
// the start of `text`; 0 when the first byte does not start one.
std::size_t allowed_sequence(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so text must not be empty; escape calls this only with a
    // byte at hand.
    unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only start overlong forms, and leads above F4 only codes beyond U+10FFFF, so
    // neither is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, so a caller that writes in
    // pieces must keep sequences whole.
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // Indexed by length: the smallest code that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong; ED A0 80 decodes to D800, a surrogate.
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool overlong = code < smallest[length];
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    bool not_a_character = code == 0xFFFE || code == 0xFFFF;
    if (overlong || surrogate || not_a_character || code > 0x10FFFF)
        return 0;
    return length;
}

void append_hex_byte(std::string &out, unsigned char c) {
    constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 0x0F];
}

// Bytes that stand for themselves in text and in attributes alike. A table:
// every byte of a report is looked up here.
constexpr std::array<bool, 256> plain_bytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c)
        table[c] = c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    return table;
}();

bool plain(unsigned char c) {
    return plain_bytes[c];
}

void escape(std::string &out, std::string_view text, bool in_attribute) {
    while (!text.empty()) {
        // Most of a report is plain text: copy it a run at a time.
        std::size_t run = 0;
        while (run < text.size() && plain(static_cast<unsigned char>(text[run])))
            ++run;
        if (run != 0) {
            out.append(text.data(), run);
            text.remove_prefix(run);
            if (text.empty())
                break;
        }
        unsigned char c = static_cast<unsigned char>(text.front());
        std::size_t used = 1;
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\t':
            out += in_attribute ? "&#9;" : "\t";
            break;
        case '\n':
            out += in_attribute ? "&#10;" : "\n";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            if (c >= 0x20 && c < 0x80) {
                out += static_cast<char>(c);
            } else if (c >= 0x80 && (used = allowed_sequence(text)) != 0) {
                out += text.substr(0, used);
            } else {
                // allowed_sequence may have set used to 0, which would leave the loop on the same
                // byte for ever. Only this one byte is written as hexadecimal, and reading resumes
                // at the next: E2 followed by A gives \xE2A.
                used = 1;
                append_hex_byte(out, c);
            }
        }
        text.remove_prefix(used);
    }
}

} // namespace

void append_escaped_text(std::string &out, std::string_view text) {
    escape(out, text, false);
}

std::string escape_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escape(out, text, false);
    return out;
}

std::string escape_attribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escape(out, text, true);
    return out;
}

} // namespace test_t_junit
