/*
 * Decodes UTF-8 one character at a time and uses that to trim Unicode white space from both ends
 * of a text. The trim walks forward by decoded lengths, then backward by character boundaries. Its
 * result is a view into the caller's bytes, so it is valid only as long as they are.
 */
#include "core/utils/unicode_space.hpp"

#include "core/utils/utf8.hpp"

namespace zantibrel {

bool is_unicode_space(char32_t c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    if (c >= 0x2000 && c <= 0x200A) return true;
    switch (c) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return false;
    }
}

// Bytes that are not valid UTF-8 give U+FFFD with length 1; that is not white space, so trimming
// stops at them and keeps them.
DecodedChar decode_char_at(std::string_view text, std::size_t pos) {
    const std::size_t end = next_char_boundary(text, pos);
    const std::string_view bytes = text.substr(pos, end - pos);
    if (!is_valid_utf8(bytes)) return {U'\uFFFD', 1};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    switch (bytes.size()) {
        case 1:
            return {byte(0), 1};
        case 2:
            // For example, C2 A0 gives (0x02 << 6) | 0x20 = 0xA0, a white-space character.
            return {static_cast<char32_t>(((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu)), 2};
        case 3:
            return {static_cast<char32_t>(((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) |
                                          (byte(2) & 0x3Fu)),
                    3};
        default:
            return {static_cast<char32_t>(((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) |
                                          ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu)),
                    4};
    }
}

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const DecodedChar ch = decode_char_at(text, begin);
        if (!is_unicode_space(ch.code_point)) break;
        begin += ch.length;
    }
    std::size_t end = text.size();
    // In a text of white space only, begin has already reached the end, so this loop is skipped
    // and the view is empty.
    while (end > begin) {
        const std::size_t start = prev_char_boundary(text, end);
        if (!is_unicode_space(decode_char_at(text, start).code_point)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace zantibrel
