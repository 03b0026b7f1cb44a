// Mercurial block tests and AI-road compactors: each hg command's output through its parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel {

// Mercurial block tests. Each comes in two forms: from the text alone, which
// reads the echoed command itself, and from a slice whose echoed command the
// caller has read once for all of its tests.

// The subcommand of an echoed hg command, as typed.
std::optional<std::string> hg_echoed_subcommand(std::string_view text);
std::optional<std::string> hg_echoed_subcommand(const VcsBlockInput& input);

bool is_hg_log_block(std::string_view text);
bool is_hg_log_block(const VcsBlockInput& input);

bool is_hg_diff_block(std::string_view text);
bool is_hg_diff_block(const VcsBlockInput& input);

bool is_hg_heads_block(std::string_view text);
bool is_hg_heads_block(const VcsBlockInput& input);

bool is_hg_parents_block(std::string_view text);
bool is_hg_parents_block(const VcsBlockInput& input);

bool is_hg_incoming_block(std::string_view text);
bool is_hg_incoming_block(const VcsBlockInput& input);

bool is_hg_outgoing_block(std::string_view text);
bool is_hg_outgoing_block(const VcsBlockInput& input);

// Status output, never when the text holds an hg diff.
bool is_hg_status_block(std::string_view text);
bool is_hg_status_block(const VcsBlockInput& input);

}  // namespace zantibrel

namespace zantibrel::vcs_hg {

// The parser's document of the text in its tagged lines, under the text's
// first non-blank line (as written) unless they already begin with it; the
// text unchanged when the parser recognised nothing.
std::string process_parser(const VcsCommandParser& parser, std::string_view text);

// Block tests of the AI road, in the same two forms as those above.

// Output of one of the repository commands `compact_hg_other_for_ai` knows,
// by the echoed subcommand alone.
bool is_hg_other_like_block(std::string_view text);
bool is_hg_other_like_block(const VcsBlockInput& input);

bool is_hg_tag_like_block(std::string_view text);
bool is_hg_tag_like_block(const VcsBlockInput& input);

bool is_hg_merge_like_block(std::string_view text);
bool is_hg_merge_like_block(const VcsBlockInput& input);

bool is_hg_phase_like_block(std::string_view text);
bool is_hg_phase_like_block(const VcsBlockInput& input);

bool is_hg_shelve_like_block(std::string_view text);
bool is_hg_shelve_like_block(const VcsBlockInput& input);

bool is_hg_backout_like_block(std::string_view text);
bool is_hg_backout_like_block(const VcsBlockInput& input);

bool is_hg_rollback_like_block(std::string_view text);
bool is_hg_rollback_like_block(const VcsBlockInput& input);

// A line (white space trimmed, letter case kept) that opens with the active
// mark "*" or holds " @ ".
bool is_hg_bookmarks_like_block(std::string_view text);
bool is_hg_bookmarks_like_block(const VcsBlockInput& input);

// The AI road's compactors of hg output: each returns the compacted text, or
// the text unchanged when its parser recognises nothing.

std::string compact_hg_log_for_ai(std::string_view text);
std::string compact_hg_log_for_ai(const VcsBlockInput& input);

std::string compact_hg_diff_for_ai(std::string_view text);
std::string compact_hg_diff_for_ai(const VcsBlockInput& input);

std::string compact_hg_heads_for_ai(std::string_view text);
std::string compact_hg_heads_for_ai(const VcsBlockInput& input);

std::string compact_hg_status_for_ai(std::string_view text);
std::string compact_hg_status_for_ai(const VcsBlockInput& input);

std::string compact_hg_parents_for_ai(std::string_view text);
std::string compact_hg_parents_for_ai(const VcsBlockInput& input);

std::string compact_hg_incoming_for_ai(std::string_view text);
std::string compact_hg_incoming_for_ai(const VcsBlockInput& input);

std::string compact_hg_outgoing_for_ai(std::string_view text);
std::string compact_hg_outgoing_for_ai(const VcsBlockInput& input);

// The parser of the echoed repository command (copy, move, purge, paths,
// verify, config, archive, identify, summarize, transplant); the text
// unchanged for any other command.
std::string compact_hg_other_for_ai(std::string_view text);
std::string compact_hg_other_for_ai(const VcsBlockInput& input);

// History-like output of any hg command: the first block test that holds
// picks the parser (heads, outgoing, incoming, parents, merge, rollback,
// backout, shelve, phase, bookmarks, tag, the repository commands), the log
// parser when none does.
std::string compact_hg_log_family_for_ai(std::string_view text);
std::string compact_hg_log_family_for_ai(const VcsBlockInput& input);

}  // namespace zantibrel::vcs_hg
