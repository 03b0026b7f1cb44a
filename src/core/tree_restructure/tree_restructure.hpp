// restructure_as_tree: a text's path lines drawn as a tree, and its options.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/tree_restructure/tree_style.hpp"
#include "base/utils/regex.hpp"

namespace zantibrel {

struct TreeRestructureOptions {
    // Capture group 1 of the first match in a line is that line's path.
    std::string pattern;
    // Least number of path lines for a tree to be built.
    std::size_t min_lines = 0;
    // Least number of leading components every path shares with the first.
    std::size_t min_common_depth = 0;
    // Merge chains of directories that have a single child directory.
    bool collapse = false;
    // Order the children of every node.
    bool sort = false;
    TreeStyle style = TreeStyle::BoxDrawing;
};

// The lines that name paths redrawn as an indented tree of directories and
// files, so that a directory shared by many lines is written once; lines
// without a path are left out. With too few path lines, or paths sharing too
// little, the text comes back unchanged.
std::string restructure_as_tree(std::string_view text, const TreeRestructureOptions& options);

// The same with a path pattern the caller compiled once (kept in a
// function-local static), so a fixed pattern is not compiled on every call;
// the options' `pattern` is not read.
std::string restructure_as_tree(std::string_view text, const Regex& pattern, const TreeRestructureOptions& options);

}  // namespace zantibrel
