// Finding path-like words: the pattern and the hand-written scan that stands in for it.

#include "core/path_compressor/path_token.hpp"

#include <algorithm>

#include "base/utils/path_separator.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool is_component_byte(char c) {
    return is_ascii_word_char(c) || c == '.' || c == '-' || c == '+' || c == '~' || c == '=' || c == '@' || c == '#';
}

// A byte of the word that may stand before the first "/" ([\w.-]).
bool is_leading_word_byte(char c) { return is_ascii_word_char(c) || c == '.' || c == '-'; }

bool has_at(std::string_view text, std::size_t pos, std::string_view literal) {
    return text.substr(std::min(pos, text.size())).starts_with(literal);
}

}  // namespace

const Regex& path_token_regex() {
    static const Regex PATH_TOKEN_REGEX = [] {
        const std::string word(re::kWordChars);
        const std::string component = "[" + word + "\\.\\-\\+_~=@#]+";
        return Regex("(?:[a-zA-Z]:\\\\|//|\\./|\\.\\./|/|[" + word + "\\.-]+/)" + component + "(?:[/\\\\]" + component +
                     ")*");
    }();
    return PATH_TOKEN_REGEX;
}

std::size_t ascii_path_components_end(std::string_view text, std::size_t pos) {
    auto run_end = [&](std::size_t i) {
        while (i < text.size() && is_component_byte(text[i])) ++i;
        return i;
    };
    if (pos >= text.size() || !is_component_byte(text[pos])) return kNone;
    std::size_t end = run_end(pos);
    while (end + 1 < text.size() && is_path_separator(text[end]) && is_component_byte(text[end + 1])) {
        end = run_end(end + 1);
    }
    return end;
}

std::optional<TextSpan> PathTokenFinder::find(std::size_t start) const {
    if (start > text_.size()) return std::nullopt;
    if (ascii_) return find_in_ascii(start);
    const auto match = path_token_regex().find(text_, start);
    if (!match) return std::nullopt;
    return TextSpan{match->begin_in(text_), match->end_in(text_)};
}

std::optional<TextSpan> PathTokenFinder::find_in_ascii(std::size_t start) const {
    // Every match holds a separator, and before its first separator only
    // bytes of a leading word or a drive ("C:"). So a match that begins
    // before the next separator holds that separator, and begins within the
    // run of such bytes that ends there: only those places are tried.
    // The word before a "/" fails alike at every byte of it: its end is
    // kept, so a long word is read once, not once per byte.
    std::size_t word_run_end = start;
    for (std::size_t from = start;;) {
        const std::size_t separator = find_path_separator(text_, from);
        if (separator == kNone) return std::nullopt;
        std::size_t first = separator;
        while (first > from && (is_leading_word_byte(text_[first - 1]) || text_[first - 1] == ':')) --first;
        for (std::size_t pos = first; pos <= separator; ++pos) {
            const std::size_t end = ascii_match_end_at(pos, word_run_end);
            if (end != kNone) return TextSpan{pos, end};
        }
        from = separator + 1;
    }
}

// The pattern's alternatives in its own order; the first that leads to
// components wins, as in the pattern.
std::size_t PathTokenFinder::ascii_match_end_at(std::size_t pos, std::size_t& word_run_end) const {
    const std::string_view t = text_;
    const char c = t[pos];
    if (is_ascii_letter(c) && has_at(t, pos + 1, ":\\")) {
        if (const std::size_t end = ascii_path_components_end(t, pos + 3); end != kNone) return end;
    }
    if (has_at(t, pos, "//") || has_at(t, pos, "./")) {
        if (const std::size_t end = ascii_path_components_end(t, pos + 2); end != kNone) return end;
    }
    if (has_at(t, pos, "../")) {
        if (const std::size_t end = ascii_path_components_end(t, pos + 3); end != kNone) return end;
    }
    if (c == '/') {
        if (const std::size_t end = ascii_path_components_end(t, pos + 1); end != kNone) return end;
    }
    if (pos < word_run_end || !is_leading_word_byte(c)) return kNone;
    std::size_t run = pos;
    while (run < t.size() && is_leading_word_byte(t[run])) ++run;
    word_run_end = run;
    if (run < t.size() && t[run] == '/') return ascii_path_components_end(t, run + 1);
    return kNone;
}

}  // namespace zantibrel
