#include "plugins/plugin_support/digit_token_search.hpp"

#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

// Whether a token may start at a '$' with this head: its letters read from
// the head end at a digit, at a byte past ASCII, or at the head's end.
bool may_start_token(std::string_view head, TokenLettersEnd letters_end) {
    const std::size_t end = letters_end(head, 0);
    if (end == std::string_view::npos) return false;
    return end == head.size() || is_ascii_digit(head[end]) || is_past_ascii(head[end]);
}

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> find_digit_token(std::string_view text, std::size_t from,
                                                                    TokenLettersEnd letters_end, const Regex& pattern) {
    const DollarHeadTest may_start = [letters_end](std::string_view head) {
        return may_start_token(head, letters_end);
    };
    for (std::size_t at = find_dollar_where(text, from, may_start); at != std::string_view::npos;
         at = find_dollar_where(text, at + 1, may_start)) {
        std::size_t end = letters_end(text, at);
        if (end == std::string_view::npos) continue;
        const std::size_t digits = end;
        while (end < text.size() && is_ascii_digit(text[end])) ++end;
        // A byte past ASCII may start a digit of another script: the pattern
        // decides from here, as it would have from `from`, since no token
        // starts between the two.
        if (end < text.size() && is_past_ascii(text[end])) {
            const auto match = pattern.find(text, at);
            if (!match) return std::nullopt;
            return std::pair{match->begin_in(text), match->end_in(text)};
        }
        if (end > digits) return std::pair{at, end};
    }
    return std::nullopt;
}

}  // namespace zantibrel
