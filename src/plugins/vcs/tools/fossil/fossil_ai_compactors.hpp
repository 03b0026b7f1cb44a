// The fossil AI-road compactors: status, log, diff and other output through the fossil parsers.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_fossil {

// A parser's document in cvs notation, one line each; the input itself
// when the parser recognised nothing or its lines write nothing.
std::string process_parser(const VcsCommandParser& parser, std::string_view text);

// Any fossil output: the compactor of the echoed subcommand (log, timeline,
// status, changes, undo, sync, stash, merge), else the generic line pass; a
// text under 50 bytes as it is.
std::string compact_fossil_output(std::string_view text);
std::string compact_fossil_output(const VcsBlockInput& input);

// compact_fossil_output with the echoed command line put back on top when
// the compaction dropped it.
std::string keep_fossil_first_line(std::string_view text);
std::string keep_fossil_first_line(const VcsBlockInput& input);

// The compaction entries of the AI road. Each comes in two forms: from the
// text alone, which reads the echoed command itself, and from a slice whose
// echoed command the caller has read once.

std::string compact_fossil_status_for_ai(std::string_view text);
std::string compact_fossil_status_for_ai(const VcsBlockInput& input);

// History commands without a parser of their own.
std::string compact_fossil_log_family_for_ai(std::string_view text);
std::string compact_fossil_log_family_for_ai(const VcsBlockInput& input);

std::string compact_fossil_log_for_ai(std::string_view text);
std::string compact_fossil_log_for_ai(const VcsBlockInput& input);

// A diff that lists changed files by fossil's change words reads as status
// output; any other as a diff. The echoed command stays on top.
std::string compact_fossil_diff_for_ai(std::string_view text);
std::string compact_fossil_diff_for_ai(const VcsBlockInput& input);

// compact_fossil_output alone: query output needs no command line put back.
std::string compact_fossil_other_for_ai(std::string_view text);
std::string compact_fossil_other_for_ai(const VcsBlockInput& input);

}  // namespace zantibrel::vcs_fossil
