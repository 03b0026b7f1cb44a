#include "core/utils/unicode_text.hpp"

#include "core/utils/regex.hpp"

namespace zantibrel {

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The code point of a well-formed sequence of `length` bytes at `pos`, or
// U+FFFF (no White_Space) when the bytes are not one.
char32_t decode_at(std::string_view text, std::size_t pos, std::size_t length) {
    if (pos + length > text.size()) return 0xFFFF;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    switch (length) {
        case 1:
            return byte(0) < 0x80 ? byte(0) : 0xFFFF;
        case 2:
            if ((byte(0) & 0xE0) != 0xC0 || (byte(1) & 0xC0) != 0x80) return 0xFFFF;
            return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            if ((byte(0) & 0xF0) != 0xE0 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) return 0xFFFF;
            return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (byte(2) & 0x3F);
        default:
            return 0xFFFF;
    }
}

}  // namespace

// Every White_Space character is at most three bytes long in UTF-8.
std::size_t unicode_space_length_at(std::string_view text, std::size_t pos) {
    for (std::size_t length = 1; length <= 3; ++length) {
        if (is_white_space(decode_at(text, pos, length))) return length;
    }
    return 0;
}

std::size_t unicode_space_length_before(std::string_view text, std::size_t end) {
    for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
        if (is_white_space(decode_at(text, end - length, length))) return length;
    }
    return 0;
}

std::string_view trim_unicode_space_start(std::string_view text) {
    std::size_t pos = 0;
    while (const std::size_t n = unicode_space_length_at(text, pos)) pos += n;
    return text.substr(pos);
}

std::string_view trim_unicode_space_end(std::string_view text) {
    std::size_t end = text.size();
    while (const std::size_t n = unicode_space_length_before(text, end)) end -= n;
    return text.substr(0, end);
}

std::string_view trim_unicode_space(std::string_view text) {
    return trim_unicode_space_end(trim_unicode_space_start(text));
}

bool starts_with_alphabetic(std::string_view text) {
    // Letters and letter numbers; RE2 has no class for the few combining
    // marks that also count as alphabetic.
    static const Regex kLeadingLetter("^[\\p{L}\\p{Nl}]");
    return kLeadingLetter.is_match(text);
}

}  // namespace zantibrel
