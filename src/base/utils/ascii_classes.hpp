// Byte classes over ASCII for hand-written readers that stand in for a pattern.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zantibrel {

// Byte classes for hand-written readers that stand in for a pattern over
// ASCII text. Over ASCII the Unicode classes of our patterns hold just these
// bytes, so a reader may use them wherever `is_ascii_text` holds and leave
// any other text to the pattern.

// Does the text hold only bytes below 0x80? Eight bytes at a time.
bool is_ascii_text(std::string_view text);

// A byte of a character beyond ASCII: where a byte scan that stands in for a
// Unicode class leaves the text to the pattern.
constexpr bool is_past_ascii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Where the first byte beyond ASCII stands at or after `from`, or the text's
// size where there is none; eight bytes a step.
std::size_t find_past_ascii(std::string_view text, std::size_t from);

constexpr bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }

constexpr bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

constexpr bool is_ascii_letter(char c) { return is_ascii_lower(c) || is_ascii_upper(c); }

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// A hexadecimal digit of either letter case.
constexpr bool is_ascii_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The white space class restricted to ASCII: tab, line feed, vertical tab,
// form feed, carriage return and blank.
constexpr bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The end of the run of ASCII white space that starts at `pos`.
constexpr std::size_t ascii_spaces_end(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_ascii_space(text[pos])) ++pos;
    return pos;
}

// The word class (letters, marks, decimal digits, connector punctuation)
// restricted to ASCII.
constexpr bool is_ascii_word_char(char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; }

// A non-empty run of the ASCII digits 0 to 9.
constexpr bool is_ascii_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_digit);
}

// The byte with A to Z lower-cased (or a to z upper-cased); every other byte,
// UTF-8 included, is kept.
constexpr char to_ascii_lower(char c) { return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr char to_ascii_upper(char c) { return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace zantibrel
