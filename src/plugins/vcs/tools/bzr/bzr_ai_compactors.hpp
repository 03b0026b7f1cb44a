// The bzr AI-road compactors: status, log, diff and other output through the bzr parsers.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_bzr {

// A parser's document in bzr notation, one line each; the input itself when
// the parser recognised nothing, and its heading with "ST:[CLEAN]" when its
// lines write nothing.
std::string process_parser(const VcsCommandParser& parser, std::string_view text);

// The compaction entries of the AI road. Each comes in two forms: from the
// text alone, which reads the echoed command itself, and from a slice whose
// echoed command the caller has read once. Each gives back the input when
// its compaction would be longer.

// The block compactor with the echoed command line kept on top.
std::string compact_bzr_status_for_ai(std::string_view text);
std::string compact_bzr_status_for_ai(const VcsBlockInput& input);

std::string compact_bzr_log_for_ai(std::string_view text);
std::string compact_bzr_log_for_ai(const VcsBlockInput& input);

// bzr log and the history commands without a parser of their own.
std::string compact_bzr_log_family_for_ai(std::string_view text);
std::string compact_bzr_log_family_for_ai(const VcsBlockInput& input);

// The diff parser's document with the echoed command line kept on top.
std::string compact_bzr_diff_for_ai(std::string_view text);
std::string compact_bzr_diff_for_ai(const VcsBlockInput& input);

// The block compactor alone: query output needs no command line put back.
std::string compact_bzr_other_for_ai(std::string_view text);
std::string compact_bzr_other_for_ai(const VcsBlockInput& input);

}  // namespace zantibrel::vcs_bzr
