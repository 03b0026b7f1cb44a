// Rewriting a text that carries "paths: " legend lines, and writing one such line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/path_optimizer/path_optimizer_config.hpp"

namespace zantibrel {

// Rewrites a text that carries "paths: " legend lines ("$P1=src/a.c; ..."):
// the legend's paths are put back into the text, directories shared by
// enough path lines get new placeholders numbered from 1 where the estimated
// model tokens saved are not negative, and a new legend ends the text. When
// nothing is worth grouping, the paths stay expanded and no legend remains.
// The legend line "paths: " + entries joined by "; " + line feed; each entry
// is written "{placeholder}={path}".
std::string write_legend_line(const std::vector<std::string>& entries);

std::string optimize_path_legend(std::string_view text, const PathOptimizerConfig& config);

}  // namespace zantibrel
