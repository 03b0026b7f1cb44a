// The cvs AI-road compactors: log, status, diff and other output through the cvs parsers.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_cvs {

// A parser's document in cvs notation, one line each; the input itself when
// the parser recognised nothing or its lines write nothing.
std::string process_parser(const VcsCommandParser& parser, std::string_view text);

// The compaction entries of the AI road. Each comes in two forms: from the
// text alone, which reads the echoed command itself, and from a slice whose
// echoed command the caller has read once. Every one but the history entry
// gives back the input when its compaction would be longer.

// cvs log and the history commands without a parser of their own.
std::string compact_cvs_log_family_for_ai(std::string_view text);
std::string compact_cvs_log_family_for_ai(const VcsBlockInput& input);

// The block compactor with the echoed command line kept on top.
std::string compact_cvs_log_for_ai(std::string_view text);
std::string compact_cvs_log_for_ai(const VcsBlockInput& input);

std::string compact_cvs_status_for_ai(std::string_view text);
std::string compact_cvs_status_for_ai(const VcsBlockInput& input);

// The diff pass with the echoed command line kept on top.
std::string compact_cvs_diff_for_ai(std::string_view text);
std::string compact_cvs_diff_for_ai(const VcsBlockInput& input);

// The block compactor alone: query output needs no command line put back.
std::string compact_cvs_other_for_ai(std::string_view text);
std::string compact_cvs_other_for_ai(const VcsBlockInput& input);

// cvs history lines are already one record a line: they stay as they are.
std::string compact_cvs_history_lines(std::string_view text);
std::string compact_cvs_history_lines(const VcsBlockInput& input);

}  // namespace zantibrel::vcs_cvs
