// Where a placeholder's run of identifier characters ends, ASCII and beyond.

#include "core/dictionary_engine/placeholder_syntax.hpp"

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

bool is_ascii_identifier_char(unsigned char c) { return is_ascii_word_char(c); }

bool is_identifier_code_point(std::string_view ch) {
    static const Regex identifier("[\\p{L}\\p{N}\\p{M}_]");
    return identifier.full_match(ch);
}

}  // namespace

std::size_t identifier_char_length(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) return is_ascii_identifier_char(c) ? 1 : 0;
    const std::size_t end = next_char_boundary(text, pos);
    return is_identifier_code_point(text.substr(pos, end - pos)) ? end - pos : 0;
}

std::size_t placeholder_end_past_ascii(std::string_view text, std::size_t from) {
    std::size_t end = from;
    for (;;) {
        const std::size_t length = identifier_char_length(text, end);
        if (length == 0) return end;
        end += length;
        // Placeholders are ASCII but for rare letters: those bytes are
        // stepped over without a call each.
        while (end < text.size() && is_ascii_identifier_char(static_cast<unsigned char>(text[end]))) ++end;
    }
}

}  // namespace zantibrel
