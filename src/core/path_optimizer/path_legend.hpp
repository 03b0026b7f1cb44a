// optimize_paths: a compacted text's path placeholders regrouped under a "paths: " legend.
#pragma once

#include <string>
#include <string_view>

#include "core/path_optimizer/path_optimizer_config.hpp"
#include "core/plugin_interface/plugin_context.hpp"

namespace zantibrel {

// Whether a path reads back from a legend line as it was written: the
// reader cuts entries at ';' and lines at line feeds, and trims each value.
bool reads_back_from_legend(std::string_view path);

// Lists the dictionary's paths of the "$P{n}" placeholders that the text uses
// at least `min_occurrences` times in a "paths: " legend, then regroups them
// by directory (optimize_path_legend), so that a reader of the result needs
// no dictionary for them. Placeholders the dictionary does not know, and
// those whose path would not read back from the legend, stay as they are;
// without any listed one the text comes back unchanged.
std::string optimize_paths(std::string_view text, const PluginContext& context, const PathOptimizerConfig& config);

}  // namespace zantibrel
