#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_git {

// Text passes over git output that need no command parser. Each reads the
// text's lines (a carriage return stays only where no line feed follows it)
// and writes the lines it keeps as they stand, each with one line feed; when
// it keeps none, the text comes back unchanged.

// A rebase todo list without its comment lines (those whose text opens with
// "#", indented or not).
std::string compact_git_rebase_todo_for_ai(std::string_view text);

// The text without lines that only repeat the command "git tag" (any letter
// case); "git tag" with arguments stays.
std::string compact_redundant_git_tag_commands_for_ai(std::string_view text);

}  // namespace zantibrel::vcs_git
