// The git AI-road compactors: the whole output of one git command, compacted through its parser.
#pragma once

#include <string>
#include <string_view>

#include "core/tree_restructure/tree_restructure.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel::vcs_git {

// The AI road's compactors of git command output: each takes the whole
// output of one command, usually opening with the echoed command line, and
// gives back the compacted text, or the text unchanged when its parser
// recognises nothing in it. Those the version-control plugin's routers call
// also take a slice whose echoed command was read once for all its tests.

// git log, reflog and shortlog; the rendered summary also loses an echoed
// "git tag" line, which the caller writes, and white space at its ends.
std::string compact_git_log_for_ai(std::string_view text);
std::string compact_git_log_for_ai(const VcsBlockInput& input);

// An interactive rebase's list of commands: as the log, its commented help
// counted where it stood.
std::string compact_git_rebase_todo_list_for_ai(const VcsBlockInput& input);

// git show.
std::string compact_git_show_for_ai(std::string_view text);
std::string compact_git_show_for_ai(const VcsBlockInput& input);

// git diff; a name-only or name-status listing (asked for on the very first
// line) is drawn as a tree of its paths where they share a directory.
std::string compact_git_diff_for_ai(std::string_view text);
std::string compact_git_diff_for_ai(const VcsBlockInput& input);

// git blame.
std::string compact_git_blame_for_ai(std::string_view text);
std::string compact_git_blame_for_ai(const VcsBlockInput& input);

// git status; four or more paths sharing a first directory are drawn as a
// tree of it (the echoed command's "git" counts as a path sharing none).
std::string compact_git_status_for_ai(std::string_view text);
std::string compact_git_status_for_ai(const VcsBlockInput& input);

// git checkout.
std::string compact_git_checkout_for_ai(std::string_view text);
std::string compact_git_checkout_for_ai(const VcsBlockInput& input);

// The entry of the echoed git subcommand, compared byte for byte (rm, tag,
// push, pull, grep, blame, stash, fetch, revert, branch, remote, bisect,
// rebase, worktree, submodule, cherry-pick), or the help pass for git
// alone, "git -h", "git --help" and "git help ..." (any letter case); the
// text unchanged for any other command.
std::string compact_git_other_for_ai(std::string_view text);
std::string compact_git_other_for_ai(const VcsBlockInput& input);

// The other git commands, each through its parser.
std::string compact_git_rm_for_ai(std::string_view text);
std::string compact_git_tag_for_ai(std::string_view text);
std::string compact_git_pull_for_ai(std::string_view text);
std::string compact_git_push_for_ai(std::string_view text);
std::string compact_git_fetch_for_ai(std::string_view text);
std::string compact_git_stash_for_ai(std::string_view text);
std::string compact_git_bisect_for_ai(std::string_view text);
std::string compact_git_branch_for_ai(std::string_view text);
std::string compact_git_rebase_for_ai(std::string_view text);
std::string compact_git_remote_for_ai(std::string_view text);
std::string compact_git_revert_for_ai(std::string_view text);
std::string compact_git_submodule_for_ai(std::string_view text);
std::string compact_git_cherry_pick_for_ai(std::string_view text);

// The tree options of git's path listings: the first run of path characters
// on a line is its path, four lines and one shared directory make a tree.
TreeRestructureOptions git_listing_tree_options();

// Lines naming paths drawn as a box-drawing tree of their directories, in
// the listing's order, when at least four lines name a path, all paths share
// a first directory and the tree says every line where it stood (each line
// names a path of its own, and the lines under a directory stand together);
// otherwise the text unchanged.
std::string restructure_git_paths_as_tree(std::string_view text);

}  // namespace zantibrel::vcs_git
