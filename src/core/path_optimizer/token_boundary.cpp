// Testing and replacing a placeholder where it ends at a token boundary.

#include "core/path_optimizer/token_boundary.hpp"

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

bool is_token_boundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return true;
    const char c = text[pos];
    const bool continues = is_ascii_word_char(c) || c == '-';
    return !continues;
}

bool contains_at_token_boundary(std::string_view text, std::string_view needle) {
    if (needle.empty()) return false;
    std::size_t from = 0;
    while (true) {
        const std::size_t found = text.find(needle, from);
        if (found == std::string_view::npos) return false;
        const std::size_t end = found + needle.size();
        if (is_token_boundary(text, end)) return true;
        from = end;
    }
}

std::string replace_at_token_boundary(std::string_view text, std::string_view needle, std::string_view replacement) {
    if (needle.empty()) return std::string(text);
    // Sized exactly before it is written: the text may be a whole slice, and
    // a result grown past a guess would hold up to twice the room it needs
    // beside the text it is made from.
    std::size_t size = text.size();
    for (std::size_t found = text.find(needle); found != std::string_view::npos;
         found = text.find(needle, found + needle.size())) {
        if (is_token_boundary(text, found + needle.size())) size = size - needle.size() + replacement.size();
    }
    std::string out;
    out.reserve(size);
    std::size_t from = 0;
    while (true) {
        const std::size_t found = text.find(needle, from);
        if (found == std::string_view::npos) {
            out += text.substr(from);
            return out;
        }
        const std::size_t end = found + needle.size();
        out += text.substr(from, found - from);
        out += is_token_boundary(text, end) ? replacement : needle;
        from = end;
    }
}

}  // namespace zantibrel
