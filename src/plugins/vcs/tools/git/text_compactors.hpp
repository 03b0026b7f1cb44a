// Text passes over git output that need no command parser: grep, help, rebase todo, worktree, tag.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_git {

// Text passes over git output that need no command parser. Each reads the
// text's lines (a carriage return stays only where no line feed follows it)
// and writes the lines it keeps as they stand, each with one line feed.

// git grep: every line that is not blank, the echoed command first, no line
// feed at the end; the text unchanged when all is blank.
std::string compact_git_grep_for_ai(std::string_view text);

// git help and usage text: runs of blanks in the aligned option lines (those
// indented by three spaces, but not six spaces and "[") cut to two, a run of
// blank lines to one empty line, white space at line ends and line feeds at
// the end dropped.
std::string compact_git_help_for_ai(std::string_view text);

// git worktree list: "git worktree list" once at the top (its echo, any
// letter case, read as that line), blank lines dropped, no line feed at the
// end.
std::string compact_git_worktree_for_ai(std::string_view text);

// The two clean-up passes of the log summary give the text back unchanged
// when they keep no line.

// A rebase todo list with its comment lines (those whose text opens with
// "#", indented or not), its help, counted where they stood.
std::string compact_git_rebase_todo_for_ai(std::string_view text);

// The text without its first line when that line is the echoed command
// "git tag" (any letter case), which the caller writes; a later such line
// is a line of the output, and "git tag" with arguments stays.
std::string compact_redundant_git_tag_commands_for_ai(std::string_view text);

}  // namespace zantibrel::vcs_git
