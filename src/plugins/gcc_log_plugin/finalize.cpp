// gcc_log's final text of a slice: with a path legend, with paths expanded, or as it was.

#include "plugins/gcc_log_plugin/finalize.hpp"

#include <optional>
#include <unordered_map>
#include <vector>

#include "core/path_optimizer/path_legend.hpp"
#include "core/path_optimizer/placeholder_scan.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/gcc_log_plugin/legend_renumbering.hpp"
#include "plugins/gcc_log_plugin/pattern_readers.hpp"
#include "plugins/gcc_log_plugin/patterns.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"

namespace zantibrel::gcc_log {

namespace {

// Every placeholder that occurs at all is listed.
PathOptimizerConfig gcc_legend_config() {
    PathOptimizerConfig config;
    config.min_occurrences = 1;
    return config;
}

bool holds_legend_line(std::string_view text) {
    return text.starts_with("paths: ") || text.find("\npaths: ") != std::string_view::npos;
}

// The legend can stand for the paths only when it lists every placeholder of
// the text, no path holds what looks like a placeholder, and no line of the
// text looks like a legend line itself.
bool legend_can_list(std::string_view compacted, const std::vector<std::string_view>& placeholders,
                     const DictionaryManager& manager) {
    if (holds_legend_line(compacted)) return false;
    std::unordered_map<std::string_view, bool> listable;
    for (const std::string_view placeholder : placeholders) {
        auto [it, fresh] = listable.try_emplace(placeholder, false);
        if (fresh) {
            const std::optional<std::string> path = manager.path_for_token(placeholder);
            // A path that itself holds "$P" would be read as a placeholder
            // when the legend is renumbered.
            it->second = path && reads_back_from_legend(*path) && !contains(*path, "$P");
        }
        if (!it->second) return false;
    }
    return true;
}

// The compacted text with its path legend, numbered with the manager's
// placeholders; none when a legend could not stand for its paths.
std::optional<std::string> legend_form(std::string_view compacted, const PluginContext& context) {
    const std::shared_ptr<DictionaryManager>& manager = context.dict_manager();
    const std::vector<std::string_view> placeholders = path_placeholders_in(compacted);
    if (!manager || placeholders.empty()) return std::string(compacted);
    if (!legend_can_list(compacted, placeholders, *manager)) return std::nullopt;
    return renumber_path_legend(optimize_paths(compacted, context, gcc_legend_config()), *manager);
}

}  // namespace

std::string expand_gcc_path_tokens(std::string_view compacted, const PluginContext& context) {
    const std::shared_ptr<DictionaryManager>& manager = context.dict_manager();
    if (!manager) return std::string(compacted);
    std::unordered_map<std::string_view, std::optional<std::string>> paths;
    return replace_path_placeholders(compacted, [&](std::string_view placeholder) -> std::optional<std::string_view> {
        auto [it, fresh] = paths.try_emplace(placeholder);
        if (fresh) it->second = manager->path_for_token(placeholder);
        if (!it->second) return std::nullopt;
        return *it->second;
    });
}

std::string finalize_gcc_compaction(std::string_view compacted, std::string_view slice, const PluginContext& context) {
    if (std::optional<std::string> legend = legend_form(compacted, context)) {
        std::string candidate = keep_shorter_text(slice, std::move(*legend));
        if (candidate != slice || !holds_path_placeholder(compacted)) return candidate;
    }
    return keep_shorter_text(slice, expand_gcc_path_tokens(compacted, context));
}

}  // namespace zantibrel::gcc_log
