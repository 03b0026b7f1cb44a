// The darcs AI-road compactors: log, diff, status and other output through the darcs parsers.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_darcs {

// A parser's document in darcs notation, one line each; the input itself
// when the parser recognised nothing or its lines write nothing.
std::string process_parser(const VcsCommandParser& parser, std::string_view text);

// The compacted text with the input's echoed command line put back on top
// when the compaction dropped it.
std::string keep_darcs_first_line(std::string_view text, std::string compacted);

// Any darcs output: the compactor of the echoed subcommand (log, changes,
// amend, rebase, record, status, whatsnew, obliterate), else the general line
// pass; a text under 50 bytes as it is.
std::string compact_darcs_output(std::string_view text);
std::string compact_darcs_output(const VcsBlockInput& input);

// The compaction entries of the AI road. Each comes in two forms: from the
// text alone, which reads the echoed command itself, and from a slice whose
// echoed command the caller has read once.

// History commands without a parser of their own.
std::string compact_darcs_log_family_for_ai(std::string_view text);
std::string compact_darcs_log_family_for_ai(const VcsBlockInput& input);

// compact_darcs_output with the echoed command kept on top.
std::string compact_darcs_log_for_ai(std::string_view text);
std::string compact_darcs_log_for_ai(const VcsBlockInput& input);

// The diff parser's document under the echoed command.
std::string compact_darcs_diff_for_ai(std::string_view text);
std::string compact_darcs_diff_for_ai(const VcsBlockInput& input);

// The status parser's document under the echoed command.
std::string compact_darcs_status_for_ai(std::string_view text);
std::string compact_darcs_status_for_ai(const VcsBlockInput& input);

// compact_darcs_output alone: query output needs no command line put back.
std::string compact_darcs_other_for_ai(std::string_view text);
std::string compact_darcs_other_for_ai(const VcsBlockInput& input);

}  // namespace zantibrel::vcs_darcs
