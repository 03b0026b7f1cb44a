// The git AI-road compactors: log, show, diff, blame, status, checkout and the rest, and git help.
#include "plugins/vcs/tools/git/git_ai_compactors.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/path_separator.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/git/parser_diff.hpp"
#include "plugins/vcs/tools/git/parsers.hpp"
#include "plugins/vcs/tools/git/process_parser.hpp"
#include "plugins/vcs/tools/git/text_compactors.hpp"

namespace zantibrel::vcs_git {

namespace {

// Help, usage and the command list: git alone, its help options and the
// help command, in any letter case.
bool asks_for_git_help(std::string_view echoed) {
    return equals_ignoring_ascii_case(echoed, "git") || equals_ignoring_ascii_case(echoed, "git -h") ||
           equals_ignoring_ascii_case(echoed, "git --help") || starts_with_ignoring_ascii_case(echoed, "git help");
}

std::string joined_pieces(const std::vector<std::string_view>& pieces, std::size_t count) {
    std::string joined;
    for (std::size_t at = 0; at < count; ++at) joined.append(pieces[at]).push_back('/');
    return joined;
}

// Whether the tree of the listing's paths says each of its lines once, where
// it stood: the tree leaves out a line naming no path, keeps one line of
// those naming the same path, and draws every line under a directory where
// the first of them stood. So each line must name a path no line before it
// named or stands under, and a directory (or file) a line has left is never
// come back to.
bool tree_says_every_line(std::string_view text, const Regex& path_pattern) {
    std::vector<std::string_view> before;
    std::set<std::string, std::less<>> left;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        if (trim_unicode_space(line).empty()) continue;
        const std::optional<RegexMatch> match = path_pattern.find(line);
        if (!match || match->groups.size() < 2 || !match->groups[1]) return false;
        std::vector<std::string_view> pieces = path_pieces(*match->groups[1]);
        const auto shared = static_cast<std::size_t>(
            std::mismatch(before.begin(), before.end(), pieces.begin(), pieces.end()).first - before.begin());
        if (shared == pieces.size()) return false;
        for (std::size_t depth = shared + 1; depth <= before.size(); ++depth) left.insert(joined_pieces(before, depth));
        for (std::size_t depth = shared + 1; depth <= pieces.size(); ++depth) {
            if (left.contains(joined_pieces(pieces, depth))) return false;
        }
        before = std::move(pieces);
    }
    return true;
}

using GitEntry = std::string (*)(std::string_view);

// The entries `compact_git_other_for_ai` picks, by subcommand as typed.
constexpr std::array<std::pair<std::string_view, GitEntry>, 18> kOtherEntries = {{
    {"-h", compact_git_help_for_ai},
    {"--help", compact_git_help_for_ai},
    {"rm", compact_git_rm_for_ai},
    {"tag", compact_git_tag_for_ai},
    {"push", compact_git_push_for_ai},
    {"pull", compact_git_pull_for_ai},
    {"grep", compact_git_grep_for_ai},
    {"blame", compact_git_blame_for_ai},
    {"stash", compact_git_stash_for_ai},
    {"fetch", compact_git_fetch_for_ai},
    {"revert", compact_git_revert_for_ai},
    {"branch", compact_git_branch_for_ai},
    {"remote", compact_git_remote_for_ai},
    {"bisect", compact_git_bisect_for_ai},
    {"rebase", compact_git_rebase_for_ai},
    {"worktree", compact_git_worktree_for_ai},
    {"submodule", compact_git_submodule_for_ai},
    {"cherry-pick", compact_git_cherry_pick_for_ai},
}};

}  // namespace

std::string compact_git_log_for_ai(std::string_view text) {
    std::string compacted = process_parser(kGitLogParser, text);
    if (compacted == text) return compacted;
    return std::string(trim_unicode_space(compact_redundant_git_tag_commands_for_ai(compacted)));
}

std::string compact_git_log_for_ai(const VcsBlockInput& input) { return compact_git_log_for_ai(input.text); }

std::string compact_git_rebase_todo_list_for_ai(const VcsBlockInput& input) {
    std::string compacted = compact_git_log_for_ai(input.text);
    if (compacted == input.text) return compacted;
    return std::string(trim_unicode_space(compact_git_rebase_todo_for_ai(compacted)));
}

std::string compact_git_show_for_ai(std::string_view text) { return process_parser(kGitShowParser, text); }

std::string compact_git_show_for_ai(const VcsBlockInput& input) { return compact_git_show_for_ai(input.text); }

std::string compact_git_diff_for_ai(std::string_view text) {
    std::string compacted = process_parser(kGitDiffParser, text);
    if (!git_diff_listing(text).any()) return compacted;
    return restructure_git_paths_as_tree(compacted);
}

std::string compact_git_diff_for_ai(const VcsBlockInput& input) { return compact_git_diff_for_ai(input.text); }

std::string compact_git_blame_for_ai(std::string_view text) { return process_parser(kGitBlameParser, text); }

std::string compact_git_blame_for_ai(const VcsBlockInput& input) { return compact_git_blame_for_ai(input.text); }

std::string compact_git_status_for_ai(std::string_view text) {
    return restructure_git_paths_as_tree(process_parser(kGitStatusParser, text));
}

std::string compact_git_status_for_ai(const VcsBlockInput& input) { return compact_git_status_for_ai(input.text); }

std::string compact_git_checkout_for_ai(std::string_view text) { return process_parser(kGitCheckoutParser, text); }

std::string compact_git_checkout_for_ai(const VcsBlockInput& input) { return compact_git_checkout_for_ai(input.text); }

std::string compact_git_other_for_ai(std::string_view text) {
    return compact_git_other_for_ai(read_vcs_block_input(text));
}

std::string compact_git_other_for_ai(const VcsBlockInput& input) {
    if (asks_for_git_help(echoed_line(input.text))) return compact_git_help_for_ai(input.text);
    const std::optional<std::string_view> subcommand = echoed_subcommand(input, "git");
    if (!subcommand) return std::string(input.text);
    for (const auto& [word, entry] : kOtherEntries) {
        if (word == *subcommand) return entry(input.text);
    }
    return std::string(input.text);
}

std::string compact_git_rm_for_ai(std::string_view text) { return process_parser(kGitRmParser, text); }

std::string compact_git_tag_for_ai(std::string_view text) { return process_parser(kGitTagParser, text); }

std::string compact_git_pull_for_ai(std::string_view text) { return process_parser(kGitPullParser, text); }

std::string compact_git_push_for_ai(std::string_view text) { return process_parser(kGitPushParser, text); }

std::string compact_git_fetch_for_ai(std::string_view text) { return process_parser(kGitFetchParser, text); }

std::string compact_git_stash_for_ai(std::string_view text) { return process_parser(kGitStashParser, text); }

std::string compact_git_bisect_for_ai(std::string_view text) { return process_parser(kGitBisectParser, text); }

std::string compact_git_branch_for_ai(std::string_view text) { return process_parser(kGitBranchParser, text); }

std::string compact_git_rebase_for_ai(std::string_view text) { return process_parser(kGitRebaseParser, text); }

std::string compact_git_remote_for_ai(std::string_view text) { return process_parser(kGitRemoteParser, text); }

std::string compact_git_revert_for_ai(std::string_view text) { return process_parser(kGitRevertParser, text); }

std::string compact_git_submodule_for_ai(std::string_view text) { return process_parser(kGitSubmoduleParser, text); }

std::string compact_git_cherry_pick_for_ai(std::string_view text) { return process_parser(kGitCherryPickParser, text); }

TreeRestructureOptions git_listing_tree_options() {
    TreeRestructureOptions options;
    options.pattern = R"re(([a-zA-Z0-9_./\\-]+))re";
    options.min_lines = 4;
    options.min_common_depth = 1;
    options.collapse = true;
    // The listing's order is git's: the tree draws its lines in it.
    options.sort = false;
    options.style = TreeStyle::BoxDrawing;
    return options;
}

std::string restructure_git_paths_as_tree(std::string_view text) {
    // The echoed command's "git" is a run of path characters too, which
    // leaves a listing under its command a list.
    static const TreeRestructureOptions options = git_listing_tree_options();
    static const Regex path_pattern(options.pattern);
    if (!tree_says_every_line(text, path_pattern)) return std::string(text);
    return restructure_as_tree(text, path_pattern, options);
}

}  // namespace zantibrel::vcs_git
