// UTF-8 helpers that keep every cut of a text on a character boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantibrel {

// Byte helpers that keep every cut on a UTF-8 character boundary.

inline bool is_utf8_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The largest boundary <= pos (pos clamped to the text size).
std::size_t floor_char_boundary(std::string_view text, std::size_t pos);
// The boundary after the character that starts at pos (pos < size).
std::size_t next_char_boundary(std::string_view text, std::size_t pos);
// The boundary of the character that ends at pos (pos > 0).
std::size_t prev_char_boundary(std::string_view text, std::size_t pos);
// At most max_bytes of text, cut back to a character boundary.
std::string_view truncate_utf8(std::string_view text, std::size_t max_bytes);

// The character that starts at pos (pos < size) and its byte length; an
// ill-formed sequence reads as U+FFFD over the bytes a lossy decoder skips.
char32_t decode_code_point(std::string_view text, std::size_t pos, std::size_t* length);

// Writes the code point's UTF-8 form at `out`, which has room for four bytes,
// and returns the place after it.
char* write_utf8(char* out, char32_t code_point);
// Appends the code point's UTF-8 form to the text; a byte value read as a code
// point becomes its Latin-1 character, never a stray byte.
void append_utf8(std::string& text, char32_t code_point);

bool is_valid_utf8(std::string_view text);
// Replaces every ill-formed sequence with U+FFFD, as a lossy decoder does.
std::string repair_utf8(std::string_view text);

}  // namespace zantibrel
