// PathOptimizerConfig: the options of the path optimizer.
#pragma once

#include <cstdint>

namespace zantibrel {

// Options of the path optimizer, which regroups "$P{n}" path placeholders of
// a compacted text under shared directories and keeps a "paths: " legend.
struct PathOptimizerConfig {
    // Least number of path lines a new directory placeholder must serve.
    std::uint64_t min_group_paths = 2;
    // The same for placeholders of sub-directories below the new ones.
    std::uint64_t min_nested_group_paths = 2;
    // Extra cost, in estimated model tokens, of each directory placeholder.
    std::uint64_t directory_token_overhead = 0;
    // Least summed score of the chosen directories for a rewrite to happen.
    std::uint64_t min_total_savings = 0;
    // Extra cost of every use of a sub-directory placeholder.
    std::uint64_t nested_token_extra_cost = 1;
    // Least number of uses for a placeholder to be listed in the legend.
    std::uint64_t min_occurrences = 2;
    bool enabled = true;
    bool nested_groups = true;

    // A copy of the process-wide options.
    static PathOptimizerConfig current();

    friend bool operator==(const PathOptimizerConfig&, const PathOptimizerConfig&) = default;
};

}  // namespace zantibrel
