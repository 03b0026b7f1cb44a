#include "core/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Byte length of the white-space character that ends at `end`, or 0. In
// well-formed UTF-8 a lead byte is never a continuation byte, so checking
// the one-, two- and three-byte forms in turn cannot misread a character.
std::size_t unicode_space_length_before(std::string_view text, std::size_t end) {
    for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
        if (unicode_space_length(text, end - length) == length) return length;
    }
    return 0;
}

}  // namespace

std::size_t unicode_space_length(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(pos);
    if (lead == ' ' || (lead >= '\t' && lead <= '\r')) return 1;
    const unsigned second = byte(pos + 1);
    const unsigned third = byte(pos + 2);
    switch (lead) {
        case 0xC2:  // U+0085, U+00A0
            return second == 0x85 || second == 0xA0 ? 2 : 0;
        case 0xE1:  // U+1680
            return second == 0x9A && third == 0x80 ? 3 : 0;
        case 0xE2:  // U+2000..U+200A, U+2028, U+2029, U+202F, U+205F
            if (second == 0x80) {
                const bool space = (third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF;
                return space ? 3 : 0;
            }
            return second == 0x81 && third == 0x9F ? 3 : 0;
        case 0xE3:  // U+3000
            return second == 0x80 && third == 0x80 ? 3 : 0;
        default:
            return 0;
    }
}

std::string_view trim_start_unicode_space(std::string_view text) {
    std::size_t pos = 0;
    while (const std::size_t length = unicode_space_length(text, pos)) pos += length;
    return text.substr(pos);
}

std::string_view trim_unicode_space(std::string_view text) {
    text = trim_start_unicode_space(text);
    while (const std::size_t length = unicode_space_length_before(text, text.size())) text.remove_suffix(length);
    return text;
}

bool is_blank(std::string_view text) { return trim_start_unicode_space(text).empty(); }

}  // namespace zantibrel
