// The search for the next placeholder token ("$", letters, digits of any script) that a restore expands.
#include "core/dictionary_engine/digit_token_search.hpp"

#include <algorithm>

#include "core/dictionary_engine/placeholder_syntax.hpp"
#include "core/restore_limits/restore_stop.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

// Whether a token may start at a '$' with this head: its letters read from
// the head end at a digit, at a byte past ASCII, or at the head's end.
bool may_start_token(std::string_view head, TokenLettersEnd letters_end) {
    const std::size_t end = letters_end(head, 0);
    if (end == std::string_view::npos) return false;
    return end == head.size() || is_ascii_digit(head[end]) || is_past_ascii(head[end]);
}

// The first token at or after `from` among those whose '$' `next_dollar(at)`
// hands out, the first at or after `at` that may start one.
template <class NextDollar>
std::optional<std::pair<std::size_t, std::size_t>> first_token_among(std::string_view text, std::size_t from,
                                                                     TokenLettersEnd letters_end, const Regex& pattern,
                                                                     const NextDollar& next_dollar) {
    for (std::size_t at = next_dollar(from); at != std::string_view::npos; at = next_dollar(at + 1)) {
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

const Regex& placeholder_token_regex() {
    static const Regex regex(std::string("\\$[A-Z]*") + std::string(re::kDigit) + "+");
    return regex;
}

// The capitals of a token run from just after its "$" as far as they go.
std::size_t capitals_end(std::string_view text, std::size_t dollar) {
    std::size_t end = dollar + 1;
    while (end < text.size() && is_ascii_upper(text[end])) ++end;
    return end;
}

// The first token at or after `from`.
std::optional<std::pair<std::size_t, std::size_t>> first_digit_token(std::string_view text, std::size_t from,
                                                                     TokenLettersEnd letters_end,
                                                                     const Regex& pattern) {
    // Outside the rehydration's current text a '$' is found where it stands,
    // and its bytes are read there anyway: what follows it is checked once.
    if (!searches_noted_dollars(text)) {
        return first_token_among(text, from, letters_end, pattern,
                                 [text](std::size_t at) { return text.find('$', at); });
    }
    const DollarHeadTest may_start = [letters_end](std::string_view head) {
        return may_start_token(head, letters_end);
    };
    return first_token_among(text, from, letters_end, pattern,
                             [&](std::size_t at) { return find_dollar_where(text, at, may_start); });
}

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> find_digit_token(std::string_view text, std::size_t from,
                                                                    TokenLettersEnd letters_end, const Regex& pattern) {
    const auto found = first_digit_token(text, from, letters_end, pattern);
    // A walk from name to name over one long line may write nothing for
    // seconds (names the dictionary lacks): what it reads is counted toward
    // the stop check.
    const std::size_t read_to = found ? found->second : text.size();
    note_restored_bytes(read_to - std::min(from, read_to));
    return found;
}

std::optional<std::pair<std::size_t, std::size_t>> find_placeholder_token(std::string_view text, std::size_t from) {
    return find_digit_token(text, from, capitals_end, placeholder_token_regex());
}

std::optional<std::pair<std::size_t, std::size_t>> find_run_on_name(std::string_view text, std::size_t from) {
    for (auto token = find_placeholder_token(text, from); token; token = find_placeholder_token(text, token->second)) {
        if (placeholder_end(text, token->first) != token->second) return token;
    }
    return std::nullopt;
}

std::string_view name_run_into(std::string_view written, std::string_view following, std::size_t at) {
    // Most names are followed by a blank or a mark: an ASCII byte that ends
    // them is told before what was written is searched.
    if (at >= following.size() || (!is_past_ascii(following[at]) && identifier_char_length(following, at) == 0)) {
        return {};
    }
    const std::size_t dollar = written.rfind('$');
    if (dollar == std::string_view::npos) return {};
    const auto token = find_placeholder_token(written, dollar);
    if (!token || token->first != dollar || token->second != written.size()) return {};
    // Asked only after a name: a character past ASCII is weighed by a
    // Unicode class, compiled on its first use.
    if (identifier_char_length(following, at) == 0) return {};
    return written.substr(dollar);
}

bool token_digit_at(std::string_view text, std::size_t at) {
    if (at >= text.size()) return false;
    if (!is_past_ascii(text[at])) return is_ascii_digit(text[at]);
    static const Regex digit(re::kDigit);
    return digit.full_match(text.substr(at, next_char_boundary(text, at) - at));
}

}  // namespace zantibrel
