#pragma once

#include <string>
#include <string_view>

#include "core/path_optimizer/path_optimizer_config.hpp"
#include "core/plugin_interface/plugin_context.hpp"

namespace zantibrel {

// Lists the dictionary's paths of the "$P{n}" placeholders that the text uses
// at least `min_occurrences` times in a "paths: " legend, then regroups them
// by directory (optimize_path_legend), so that a reader of the result needs
// no dictionary for them. Placeholders the dictionary does not know stay as
// they are; without any known one the text comes back unchanged.
std::string optimize_paths(std::string_view text, const PluginContext& context, const PathOptimizerConfig& config);

}  // namespace zantibrel
