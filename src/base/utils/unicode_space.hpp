// Unicode white space, the meaning of "white space" throughout the system, and trims by it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

// Unicode White_Space, the meaning of "white space" throughout the system.

// Byte length of the white-space character at `pos`, or 0 when there is none.
std::size_t unicode_space_length(std::string_view text, std::size_t pos);

namespace unicode_space_detail {
std::string_view trim_start(std::string_view text);
}  // namespace unicode_space_detail

// The text without its leading white space. Most lines open with an ASCII
// byte that is no space: those are answered without a call.
inline std::string_view trim_start_unicode_space(std::string_view text) {
    if (!text.empty() && static_cast<unsigned char>(text.front()) < 0x80 && !is_ascii_space(text.front())) return text;
    return unicode_space_detail::trim_start(text);
}
// The byte length of the white space the text opens with: how deep a line is indented.
inline std::size_t leading_unicode_space_size(std::string_view text) {
    return text.size() - trim_start_unicode_space(text).size();
}
// True for the empty text and for a text of Unicode white space only.
bool is_blank(std::string_view text);

// The byte length of the white-space character that ends at `end`, or 0.
std::size_t unicode_space_length_before(std::string_view text, std::size_t end);

// The text without its trailing white space.
std::string_view trim_end_unicode_space(std::string_view text);

// The text without white space at either end.
std::string_view trim_unicode_space(std::string_view text);

// Where the first white-space character of the text stands; npos when none.
std::size_t find_unicode_space(std::string_view text);

// The text up to its first white-space character (all of it when none); a
// text that opens with white space gives an empty one.
inline std::string_view text_before_space(std::string_view text) { return text.substr(0, find_unicode_space(text)); }

// Calls `visit` with every word of the text in order: the runs between white
// space, empty ones dropped.
template <class Visit>
void for_each_unicode_word(std::string_view text, Visit&& visit);

// As for_each_unicode_word for the words white space ends, and returns where
// the rest begins: the last word when the text does not end with white
// space, which more text after it might lengthen (text.size() otherwise).
// The words of a text read a part at a time are those of the whole when each
// part is read from where the one before left off.
template <class Visit>
std::size_t for_each_ended_unicode_word(std::string_view text, Visit&& visit);

// The words of the text, as for_each_unicode_word visits them.
std::vector<std::string_view> split_unicode_space(std::string_view text);

// The last word of the text, as for_each_unicode_word finds it; empty when
// the text is blank.
inline std::string_view last_unicode_word(std::string_view text) {
    std::string_view last;
    for_each_unicode_word(text, [&](std::string_view word) { last = word; });
    return last;
}

template <class Visit>
std::size_t for_each_ended_unicode_word(std::string_view text, Visit&& visit) {
    std::size_t pos = 0;
    std::size_t word_begin = 0;
    while (pos < text.size()) {
        // An ASCII byte is white space exactly when it is a blank, tab or
        // one of line feed to carriage return, and otherwise the next
        // character starts after it and any continuation bytes: only bytes
        // above ASCII are decoded.
        const char c = text[pos];
        const bool ascii = static_cast<unsigned char>(c) < 0x80;
        if (const std::size_t length = ascii ? (is_ascii_space(c) ? 1 : 0) : unicode_space_length(text, pos)) {
            if (pos > word_begin) visit(text.substr(word_begin, pos - word_begin));
            pos += length;
            word_begin = pos;
        } else if (ascii) {
            ++pos;
            while (pos < text.size() && is_utf8_continuation(static_cast<unsigned char>(text[pos]))) ++pos;
        } else {
            pos = next_char_boundary(text, pos);
        }
    }
    return word_begin;
}

template <class Visit>
void for_each_unicode_word(std::string_view text, Visit&& visit) {
    const std::size_t rest = for_each_ended_unicode_word(text, visit);
    if (rest < text.size()) visit(text.substr(rest));
}

}  // namespace zantibrel
