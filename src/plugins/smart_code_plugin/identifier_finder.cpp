// The identifier pattern of the smart code plugin, and the whole-word identifiers of a line.
#include "plugins/smart_code_plugin/identifier_finder.hpp"

#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_pattern.hpp"

namespace zantibrel {

const Regex& identifier_regex() {
    static const Regex regex(unicode_pattern("[a-zA-Z_]\\w*"));
    return regex;
}

IdentifierFinder::IdentifierFinder(std::string_view line) : line_(line), ascii_(is_ascii_text(line)) {}

std::optional<TextSpan> IdentifierFinder::find(std::size_t start) const {
    if (ascii_) return find_in_ascii(start);
    const auto match = identifier_regex().find_whole_word(line_, start);
    if (!match) return std::nullopt;
    return TextSpan{match->begin_in(line_), match->end_in(line_)};
}

// The pattern's match is the first identifier start and the word characters
// after it; it is rejected when a word character stands before it (a digit,
// or the word `start` fell into), and the search goes on after its word.
std::optional<TextSpan> IdentifierFinder::find_in_ascii(std::size_t start) const {
    std::size_t pos = start;
    while (pos < line_.size()) {
        const char c = line_[pos];
        if (!is_ascii_letter(c) && c != '_') {
            ++pos;
            continue;
        }
        std::size_t end = pos + 1;
        while (end < line_.size() && is_ascii_word_char(line_[end])) ++end;
        if (pos == 0 || !is_ascii_word_char(line_[pos - 1])) return TextSpan{pos, end};
        pos = end;
    }
    return std::nullopt;
}

}  // namespace zantibrel
