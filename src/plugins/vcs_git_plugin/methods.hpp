#pragma once

#include <string>
#include <string_view>

#include "core/tree_restructure/tree_restructure.hpp"

namespace zantibrel::vcs_git {

// The AI road's compactors of git command output: each takes the whole
// output of one command, usually opening with the echoed command line, and
// gives back the compacted text, or the text unchanged when its parser
// recognises nothing in it.

// git log, reflog and shortlog; the rendered summary also loses rebase todo
// comments and repeated "git tag" lines, and white space at its ends.
std::string compact_git_log_for_ai(std::string_view text);

// git show.
std::string compact_git_show_for_ai(std::string_view text);

// git diff; a name-only or name-status listing (asked for on the very first
// line) is drawn as a tree of its paths where they share a directory.
std::string compact_git_diff_for_ai(std::string_view text);

// git blame.
std::string compact_git_blame_for_ai(std::string_view text);

// The tree options of git's path listings: the first run of path characters
// on a line is its path, four lines and one shared directory make a tree.
TreeRestructureOptions git_listing_tree_options();

// Lines naming paths drawn as a box-drawing tree of their directories when
// at least four lines name a path and all paths share a first directory;
// otherwise the text unchanged.
std::string restructure_git_paths_as_tree(std::string_view text);

}  // namespace zantibrel::vcs_git
