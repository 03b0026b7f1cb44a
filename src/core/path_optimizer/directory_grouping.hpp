// Directory grouping: path lines, the costs a directory placeholder is valued by, and the choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/path_optimizer/path_line.hpp"

namespace zantibrel {

// A path line of the text being optimised, with the index of its line.
struct PathEntry {
    PathLine line;
    std::size_t line_index = 0;
};

// How a directory placeholder is valued. Costs are estimated model tokens;
// the score of a directory d serving n lines that have no directory yet is
// n × (cost(d) − 1 − per_use_extra) − cost(d) − per_directory_extra − 1.
struct GroupingRule {
    std::uint64_t min_paths = 2;
    std::uint64_t per_use_extra = 0;
    std::uint64_t per_directory_extra = 0;
    // Consider only directories below an existing placeholder ("$P1/util").
    bool placeholder_directories_only = false;
};

struct DirectoryGrouping {
    // The chosen directories, ordered by the first line that lies under each
    // (then shorter first, then by bytes): the order of their placeholders.
    std::vector<std::string_view> directories;
    // For every entry, the index of its directory in `directories`, if any.
    std::vector<std::optional<std::size_t>> assignment;
    // Sum of the chosen directories' scores (saturating).
    std::int64_t total_score = 0;
};

// Estimated model tokens of a text: a quarter of its characters, rounded up.
std::uint64_t token_cost(std::string_view text);

// Greedily picks the directory with the best non-negative score for the
// lines still without one, until none qualifies; among equal scores the
// directory met first in the entries wins. Views point into the entries.
DirectoryGrouping choose_directory_groups(std::span<const PathEntry> entries, const GroupingRule& rule);

}  // namespace zantibrel
