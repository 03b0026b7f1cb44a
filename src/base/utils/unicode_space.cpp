// Unicode white space: recognising it, and trimming, finding and splitting by it.

#include "base/utils/unicode_space.hpp"

#include "base/utils/ascii_classes.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

bool is_space_code_point(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::size_t unicode_space_length(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    const auto c = static_cast<unsigned char>(text[pos]);
    // Most bytes are ASCII, where only the ASCII spaces count.
    if (c < 0x80) return is_ascii_space(static_cast<char>(c)) ? 1 : 0;
    std::size_t length = 0;
    const char32_t code_point = decode_code_point(text, pos, &length);
    return is_space_code_point(code_point) ? length : 0;
}

std::string_view unicode_space_detail::trim_start(std::string_view text) {
    // An indentation of spaces and tabs, the most a line opens with, is
    // passed before any byte is asked about its code point.
    std::size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (const std::size_t length = unicode_space_length(text, begin)) begin += length;
    return text.substr(begin);
}

std::size_t unicode_space_length_before(std::string_view text, std::size_t end) {
    if (end == 0) return 0;
    // An ASCII byte is a character of its own.
    if (const char last = text[end - 1]; static_cast<unsigned char>(last) < 0x80) return is_ascii_space(last) ? 1 : 0;
    const std::size_t start = prev_char_boundary(text, end);
    return unicode_space_length(text, start) == end - start ? end - start : 0;
}

std::string_view trim_end_unicode_space(std::string_view text) {
    std::size_t end = text.size();
    while (const std::size_t length = unicode_space_length_before(text, end)) end -= length;
    return text.substr(0, end);
}

std::string_view trim_unicode_space(std::string_view text) {
    return trim_end_unicode_space(trim_start_unicode_space(text));
}

std::size_t find_unicode_space(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size(); pos = next_char_boundary(text, pos)) {
        if (unicode_space_length(text, pos) != 0) return pos;
    }
    return std::string_view::npos;
}

std::vector<std::string_view> split_unicode_space(std::string_view text) {
    std::vector<std::string_view> words;
    for_each_unicode_word(text, [&](std::string_view word) { words.push_back(word); });
    return words;
}

bool is_blank(std::string_view text) { return trim_start_unicode_space(text).empty(); }

}  // namespace zantibrel
