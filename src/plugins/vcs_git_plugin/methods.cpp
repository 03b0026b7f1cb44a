/*
 * Turns the output of git commands into shorter text by running each through its own parser with
 * process_parser. Log and diff output take further text passes afterwards; show and blame output
 * do not.
 */
#include "plugins/vcs_git_plugin/methods.hpp"

#include "core/utils/regex.hpp"
#include "core/utils/unicode_space.hpp"
#include "plugins/vcs_git_plugin/parser_blame.hpp"
#include "plugins/vcs_git_plugin/parser_diff.hpp"
#include "plugins/vcs_git_plugin/parser_log.hpp"
#include "plugins/vcs_git_plugin/parser_show.hpp"
#include "plugins/vcs_git_plugin/process_parser.hpp"
#include "plugins/vcs_git_plugin/text_compactors.hpp"

namespace zantibrel::vcs_git {

std::string compact_git_log_for_ai(std::string_view text) {
    const GitLogParser parser;
    std::string compacted = process_parser(parser, text);
    // A result equal to the input skips the passes below, which could otherwise still drop lines
    // or trim it.
    if (compacted == text) return compacted;
    // Both passes end each line they keep with a line feed, so the trim has to come last.
    return std::string(
        trim_unicode_space(compact_redundant_git_tag_commands_for_ai(compact_git_rebase_todo_for_ai(compacted))));
}

std::string compact_git_show_for_ai(std::string_view text) {
    const GitShowParser parser;
    return process_parser(parser, text);
}

std::string compact_git_diff_for_ai(std::string_view text) {
    const GitDiffParser parser;
    std::string compacted = process_parser(parser, text);
    // The listing test reads the original text, not the compacted one; an ordinary diff leaves
    // here without the tree step.
    if (!git_diff_listing(text).any()) return compacted;
    return restructure_git_paths_as_tree(compacted);
}

std::string compact_git_blame_for_ai(std::string_view text) {
    const GitBlameParser parser;
    return process_parser(parser, text);
}

TreeRestructureOptions git_listing_tree_options() {
    TreeRestructureOptions options;
    // The doubled backslash is one escaped backslash, and the hyphen stands last so that it forms
    // no range.
    options.pattern = R"re(([a-zA-Z0-9_./\\-]+))re";
    options.min_lines = 4;
    options.min_common_depth = 1;
    options.collapse = true;
    options.sort = true;
    options.style = TreeStyle::BoxDrawing;
    return options;
}

std::string restructure_git_paths_as_tree(std::string_view text) {
    // The echoed command's "git" is a run of path characters too, which
    // leaves a listing under its command a list.
    static const TreeRestructureOptions options = git_listing_tree_options();
    // Compiled on the first call and then reused; it reads options, so it must stay below it.
    static const Regex path_pattern(options.pattern);
    return restructure_as_tree(text, path_pattern, options);
}

}  // namespace zantibrel::vcs_git
