// Text passes over git output that need no command parser: grep, help, rebase todo, worktree, tag.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_git {

// Text passes over git output that need no command parser. Each reads the
// text's lines (a carriage return stays only where no line feed follows it)
// and writes the lines it keeps as they stand, each with one line feed.

// git grep: the echoed command first, its first repeat and blank lines
// dropped, no line feed at the end; the text unchanged when all is blank.
std::string compact_git_grep_for_ai(std::string_view text);

// git help and usage text: runs of blanks in the aligned option lines (those
// indented by three spaces, but not six spaces and "[") cut to two, a run of
// blank lines to one empty line, white space at line ends and line feeds at
// the end dropped.
std::string compact_git_help_for_ai(std::string_view text);

// git worktree list: "git worktree list" once at the top, blank lines and
// echoes of the command (any letter case) dropped, no line feed at the end.
std::string compact_git_worktree_for_ai(std::string_view text);

// The two clean-up passes of the log summary give the text back unchanged
// when they keep no line.

// A rebase todo list without its comment lines (those whose text opens with
// "#", indented or not).
std::string compact_git_rebase_todo_for_ai(std::string_view text);

// The text without lines that only repeat the command "git tag" (any letter
// case); "git tag" with arguments stays.
std::string compact_redundant_git_tag_commands_for_ai(std::string_view text);

}  // namespace zantibrel::vcs_git
