// Which tool wrote version-control output, told from its body, signatures and command words.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/recognition/vcs_text.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/override_tool_lists.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// How many of the words stand as a command word in the lowered text: with a
// blank on both sides, a blank before and a line feed after, or a line feed
// before and a blank after. The caller lowers the text; each word is lowered
// here. A word at the very start or end of the text does not count.
std::size_t count_command_word_hits(std::string_view lowered, std::span<const std::string> words);

// Whether every non-blank line is quoted as git log and git show quote a
// commit message (four blanks in): its words ("A call's stages…", "git blame
// keeps…", "fix cvs update") are prose of a git log, no tool's output.
bool is_quoted_commit_message(std::string_view text);

// The tool whose output the text is: from its echoed command line; when
// that line reads as a command of another program, the tool whose own record
// opens the text, or Unknown; else from the first body
// recogniser that answers, in a fixed order; else from the tool signatures,
// where a later tool wins only with a strictly higher score. The first line
// is read with the given alias tables.
VcsKind detect_vcs_kind_from_output(const VcsToolWordLists& signatures, const VcsToolWordLists& command_whitelists,
                                    const VcsText& text, const VcsRouteTables& tables = vcs_route_tables());

// The same for a text without a shared lowered view: lowered once here, and
// only when the first line does not decide.
VcsKind detect_vcs_kind_from_output(const VcsToolWordLists& signatures, const VcsToolWordLists& command_whitelists,
                                    std::string_view text);

}  // namespace zantibrel
