// Every match of a pattern replaced, left to right, optionally whole words only.
#include "plugins/plugin_support/match_replace.hpp"

#include <algorithm>
#include <optional>

#include "core/dictionary_engine/digit_token_search.hpp"

namespace zantibrel {

namespace {

template <typename Find>
std::string replace_found(std::string_view text, Find&& find, const MatchRewrite& rewrite) {
    std::string out;
    std::size_t copied = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::optional<RegexMatch> match = find(start);
        if (!match) break;
        const std::size_t begin = match->begin_in(text);
        const std::size_t end = match->end_in(text);
        out.append(text.substr(copied, begin - copied));
        const std::string replacement = rewrite(*match);
        // A name that what follows the match would run on stands for
        // another name, or none: the match stays as written.
        if (name_run_into(replacement, text, end).empty()) {
            out += replacement;
        } else {
            out.append(text.substr(begin, end - begin));
        }
        copied = end;
        // An empty match moves the search on by one byte, so it ends.
        start = std::max(end, begin + 1);
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace

std::string replace_matches(std::string_view text, const Regex& regex, const MatchRewrite& rewrite) {
    return replace_found(
        text, [&](std::size_t start) { return regex.find(text, start); }, rewrite);
}

std::string replace_whole_word_matches(std::string_view text, const Regex& regex, const MatchRewrite& rewrite) {
    return replace_found(
        text, [&](std::size_t start) { return regex.find_whole_word(text, start); }, rewrite);
}

}  // namespace zantibrel
