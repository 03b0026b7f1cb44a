// Every match of a pattern replaced, left to right, optionally whole words only.
#include "plugins/plugin_support/match_replace.hpp"

#include <algorithm>
#include <optional>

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
        out += rewrite(*match);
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
