// The "$P{n}" path placeholders settled: rare ones written back, the rest defined in a legend.
#include "plugins/vcs/plugin/path_legend.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/path_optimizer/legend_folding.hpp"
#include "core/path_optimizer/path_optimizer_config.hpp"
#include "core/path_optimizer/placeholder_scan.hpp"
#include "base/utils/line_rules.hpp"
#include "plugins/plugin_support/match_replace.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/shared/patterns/vcs_patterns.hpp"

namespace zantibrel {

namespace {

struct CountedPlaceholder {
    std::string token;
    std::uint64_t count = 0;
};

// The path placeholders of the text with the times each is used, in order
// of first use: one scan of the text.
std::vector<CountedPlaceholder> count_placeholders(std::string_view text) {
    std::vector<CountedPlaceholder> counted;
    std::unordered_map<std::string_view, std::size_t> index;
    for (const std::string_view token : path_placeholders_in(text)) {
        const auto [found, fresh] = index.try_emplace(token, counted.size());
        if (fresh) counted.push_back({std::string(token), 0});
        ++counted[found->second].count;
    }
    return counted;
}

bool is_rare(const CountedPlaceholder& placeholder, const PathOptimizerConfig& config) {
    return placeholder.count < config.min_occurrences || placeholder.count < config.min_group_paths;
}

using PathOfPlaceholder = std::unordered_map<std::string_view, std::string_view>;

std::string with_placeholders_written_out(std::string_view text, const PathOfPlaceholder& paths) {
    return replace_path_placeholders(text, [&](std::string_view token) -> std::optional<std::string_view> {
        const auto found = paths.find(token);
        if (found == paths.end()) return std::nullopt;
        return found->second;
    });
}

// A placeholder used too rarely to be worth a legend entry stands as its
// path again.
std::string with_rare_placeholders_written_out(std::string text, const std::vector<CountedPlaceholder>& counted,
                                               const PathOptimizerConfig& config, const DictionaryManager& manager) {
    std::vector<std::pair<std::string_view, std::string>> rare_paths;
    for (const CountedPlaceholder& placeholder : counted) {
        if (!is_rare(placeholder, config)) continue;
        if (auto path = manager.path_for_token(placeholder.token))
            rare_paths.emplace_back(placeholder.token, std::move(*path));
    }
    if (rare_paths.empty()) return text;
    const PathOfPlaceholder paths(rare_paths.begin(), rare_paths.end());
    return with_placeholders_written_out(text, paths);
}

// A placeholder's number orders the legend; one whose number does not fit
// in 64 bits comes after all others.
std::pair<bool, std::uint64_t> legend_rank(std::string_view token) {
    const auto number = parse_unsigned_decimal(token.substr(2));
    return {!number.has_value(), number.value_or(0)};
}

// The frequent placeholders that the dictionary knows, by number.
std::vector<LegendEntry> legend_entries(const std::vector<CountedPlaceholder>& counted,
                                        const PathOptimizerConfig& config, const DictionaryManager& manager) {
    std::vector<const CountedPlaceholder*> frequent;
    for (const CountedPlaceholder& placeholder : counted) {
        if (!is_rare(placeholder, config)) frequent.push_back(&placeholder);
    }
    std::stable_sort(frequent.begin(), frequent.end(), [](const CountedPlaceholder* a, const CountedPlaceholder* b) {
        return legend_rank(a->token) < legend_rank(b->token);
    });
    std::vector<LegendEntry> entries;
    for (const CountedPlaceholder* placeholder : frequent) {
        if (auto path = manager.path_for_token(placeholder->token)) {
            entries.push_back({placeholder->token, std::move(*path)});
        }
    }
    return entries;
}

// The placeholder of the longest listed path that the depot path equals or
// continues below, with the rest of the depot path after it.
class DepotPathLookup {
public:
    explicit DepotPathLookup(const std::vector<LegendEntry>& entries) {
        for (const LegendEntry& entry : entries) {
            if (entry.value.find('/') == std::string::npos) continue;
            // Of two entries with one path the first is the one that counts.
            token_of_path_.try_emplace(entry.value, entry.placeholder);
            lengths_.insert(entry.value.size());
        }
    }

    bool empty() const { return token_of_path_.empty(); }

    std::optional<std::string> placeholder_form(std::string_view depot_path) const {
        // A depot path holds no '\', so a listed path is continued only
        // below a '/'.
        for (std::size_t cut = depot_path.size(); cut != std::string_view::npos && cut > 0;
             cut = depot_path.rfind('/', cut - 1)) {
            if (!lengths_.contains(cut)) continue;
            const auto found = token_of_path_.find(depot_path.substr(0, cut));
            if (found != token_of_path_.end()) return std::string(found->second) + std::string(depot_path.substr(cut));
        }
        return std::nullopt;
    }

private:
    std::unordered_map<std::string_view, std::string_view> token_of_path_;
    std::unordered_set<std::size_t> lengths_;
};

std::string with_depot_paths_as_placeholders(std::string text, const std::vector<LegendEntry>& entries) {
    const DepotPathLookup lookup(entries);
    if (lookup.empty()) return text;
    return replace_matches(text, vcs_depot_style_path_pattern(), [&](const RegexMatch& match) {
        return lookup.placeholder_form(match.whole()).value_or(std::string(match.whole()));
    });
}

std::string legend_line(const std::vector<LegendEntry>& entries) {
    std::vector<std::string> written;
    written.reserve(entries.size());
    for (const LegendEntry& entry : entries) written.push_back(entry.placeholder + "=" + entry.value);
    return "[paths] " + join_with(written, "; ");
}

// The legend goes second under an echoed command line, else first.
std::string with_legend(std::string_view body, std::string_view legend) {
    const std::size_t first_break = body.find('\n');
    const bool under_command = first_break != std::string_view::npos && echoed_vcs_command_line(body).has_value();
    const std::size_t at = under_command ? first_break + 1 : 0;
    std::string out;
    out.reserve(body.size() + legend.size() + 1);
    out.append(body.substr(0, at)).append(legend).append("\n").append(body.substr(at));
    return out;
}

}  // namespace

std::string compact_vcs_paths(std::string text, const PluginContext& context) {
    const PathOptimizerConfig config = PathOptimizerConfig::current();
    const std::shared_ptr<DictionaryManager>& manager = context.dict_manager();
    if (!config.enabled || !manager) return text;
    const std::vector<CountedPlaceholder> counted = count_placeholders(text);
    text = with_rare_placeholders_written_out(std::move(text), counted, config, *manager);
    std::vector<LegendEntry> entries = legend_entries(counted, config, *manager);
    if (entries.empty()) return text;
    // An entry whose placeholder the text no longer uses, and that serves
    // inside one other listed path only, is written into that path instead.
    fold_unused_legend_entries(entries, text);
    text = with_depot_paths_as_placeholders(std::move(text), entries);
    std::string_view body = text;
    body.remove_prefix(std::min(body.find_first_not_of("\r\n"), body.size()));
    PathOfPlaceholder listed;
    for (const LegendEntry& entry : entries) listed.emplace(entry.placeholder, entry.value);
    std::string written_out = with_placeholders_written_out(body, listed);
    const std::string legend = legend_line(entries);
    if (legend.size() + 1 + body.size() < written_out.size()) return with_legend(body, legend);
    return written_out;
}

}  // namespace zantibrel
