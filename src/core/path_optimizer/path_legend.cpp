// The path optimizer: frequent path placeholders written out as a "paths: " legend.

#include "core/path_optimizer/path_legend.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/utils/unicode_space.hpp"
#include "core/path_optimizer/legend_order.hpp"
#include "core/path_optimizer/path_legend_rewrite.hpp"
#include "core/path_optimizer/placeholder_scan.hpp"

namespace zantibrel {

namespace {

// The placeholders used often enough, by number; equal numbers ("$P7",
// "$P07") in order of first use.
std::vector<std::string_view> frequent_placeholders(std::string_view text, std::uint64_t min_occurrences) {
    std::vector<std::string_view> in_order;
    std::unordered_map<std::string_view, std::uint64_t> counts;
    for (const std::string_view placeholder : path_placeholders_in(text)) {
        if (counts[placeholder]++ == 0) in_order.push_back(placeholder);
    }
    std::erase_if(in_order, [&](std::string_view placeholder) { return counts[placeholder] < min_occurrences; });
    std::stable_sort(in_order.begin(), in_order.end(), [](std::string_view a, std::string_view b) {
        return placeholder_number(a) < placeholder_number(b);
    });
    return in_order;
}

}  // namespace

bool reads_back_from_legend(std::string_view path) {
    return path.find_first_of(";\n\r") == std::string_view::npos && trim_unicode_space(path).size() == path.size();
}

std::string optimize_paths(std::string_view text, const PluginContext& context, const PathOptimizerConfig& config) {
    if (!config.enabled) return std::string(text);
    const std::shared_ptr<DictionaryManager>& manager = context.dict_manager();
    if (!manager) return std::string(text);
    // Each placeholder is listed once, so each is looked up once: the cost
    // follows the text, not the size of the dictionary.
    std::vector<std::string> entries;
    for (const std::string_view placeholder : frequent_placeholders(text, config.min_occurrences)) {
        const std::optional<std::string> path = manager->path_for_token(placeholder);
        if (path && reads_back_from_legend(*path)) entries.push_back(std::string(placeholder) + "=" + *path);
    }
    if (entries.empty()) return std::string(text);
    // Sized once: the text may be a whole slice, and growing it by a line
    // would double its room.
    const std::string legend = write_legend_line(entries);
    std::string with_legend;
    with_legend.reserve(text.size() + 1 + legend.size());
    with_legend += text;
    if (with_legend.empty() || !with_legend.ends_with('\n')) with_legend += '\n';
    with_legend += legend;
    return optimize_path_legend(with_legend, config);
}

}  // namespace zantibrel
