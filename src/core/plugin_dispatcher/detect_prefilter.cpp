#include "core/plugin_dispatcher/detect_prefilter.hpp"

#include <algorithm>

#include "core/utils/ascii.hpp"

namespace zantibrel {

namespace {

std::vector<std::string_view> views_of(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

}  // namespace

DetectPrefilter::DetectPrefilter(const PluginList& plugins)
    : always_asked_(plugins.size(), false), automaton_(std::span<const std::string_view>{}) {
    std::vector<std::string> folded_literals;
    for (std::size_t position = 0; position < plugins.size(); ++position) {
        const DetectLiterals literals = plugins[position]->detect_literals();
        if (literals.empty()) {
            always_asked_[position] = true;
            continue;
        }
        ++filtered_plugins_;
        for (std::string_view literal : literals.exact) {
            add_literal(literal, {position, std::string(literal)}, folded_literals);
        }
        for (std::string_view literal : literals.any_case) {
            add_literal(literal, {position, std::nullopt}, folded_literals);
        }
    }
    const std::vector<std::string_view> keywords = views_of(folded_literals);
    automaton_ = AhoCorasick(keywords, AhoCorasick::CaseMode::AsciiInsensitive);
}

void DetectPrefilter::add_literal(std::string_view literal, LiteralUse use,
                                  std::vector<std::string>& folded_literals) {
    std::string folded = ascii_lower(literal);
    const auto found = std::find(folded_literals.begin(), folded_literals.end(), folded);
    const auto index = static_cast<std::size_t>(found - folded_literals.begin());
    if (found == folded_literals.end()) {
        folded_literals.push_back(std::move(folded));
        uses_.emplace_back();
    }
    uses_[index].push_back(std::move(use));
}

std::vector<bool> DetectPrefilter::plugins_to_ask(std::string_view text) const {
    std::vector<bool> ask = always_asked_;
    std::size_t pending = filtered_plugins_;
    if (pending == 0) return ask;
    automaton_.for_each_match(text, [&](const AhoCorasick::Match& match) {
        const std::string_view occurrence = text.substr(match.begin, match.end - match.begin);
        for (const LiteralUse& use : uses_[match.pattern]) {
            if (ask[use.plugin] || (use.exact && occurrence != *use.exact)) continue;
            ask[use.plugin] = true;
            --pending;
        }
        return pending > 0;
    });
    return ask;
}

}  // namespace zantibrel
