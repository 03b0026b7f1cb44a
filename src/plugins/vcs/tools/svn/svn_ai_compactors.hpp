// Subversion block tests and the AI-road compactors they route to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel {

// Subversion block tests. Each comes in two forms: from the text alone, which
// reads the echoed command itself, and from a slice whose echoed command the
// caller has read once for all of its tests. A test says yes for an echoed
// svn command with one of its subcommands, else when its body scan finds a
// line typical of that output.

// The subcommand of an echoed svn command, as typed.
std::optional<std::string> svn_echoed_command(std::string_view text);
std::optional<std::string> svn_echoed_command(const VcsBlockInput& input);

// Only the echoed command tells status output apart.
bool is_svn_status_block(std::string_view text);
bool is_svn_status_block(const VcsBlockInput& input);

bool is_svn_log_block(std::string_view text);
bool is_svn_log_block(const VcsBlockInput& input);

bool is_svn_info_block(std::string_view text);
bool is_svn_info_block(const VcsBlockInput& input);

bool is_svn_list_block(std::string_view text);
bool is_svn_list_block(const VcsBlockInput& input);

bool is_svn_prop_block(std::string_view text);
bool is_svn_prop_block(const VcsBlockInput& input);

bool is_svn_blame_block(std::string_view text);
bool is_svn_blame_block(const VcsBlockInput& input);

}  // namespace zantibrel

namespace zantibrel::vcs_svn {

// The document a parser makes of the text, one rendered line each; the text
// unchanged when the parser recognises nothing.
std::string process_parser(const VcsCommandParser& parser, std::string_view text);

// The same with the echoed command line kept once on top.
std::string process_parser_with_command_line(const VcsCommandParser& parser, std::string_view text);

// The compactions of the AI road, one per kind of svn output. Each comes in
// two forms, like the block tests: from the text alone, and from a slice whose
// echoed command the caller has read once.
std::string compact_svn_log_for_ai(std::string_view text);
std::string compact_svn_log_for_ai(const VcsBlockInput& input);

std::string compact_svn_diff_for_ai(std::string_view text);
std::string compact_svn_diff_for_ai(const VcsBlockInput& input);

std::string compact_svn_info_for_ai(std::string_view text);
std::string compact_svn_info_for_ai(const VcsBlockInput& input);

std::string compact_svn_list_for_ai(std::string_view text);
std::string compact_svn_list_for_ai(const VcsBlockInput& input);

std::string compact_svn_prop_for_ai(std::string_view text);
std::string compact_svn_prop_for_ai(const VcsBlockInput& input);

std::string compact_svn_blame_for_ai(std::string_view text);
std::string compact_svn_blame_for_ai(const VcsBlockInput& input);

std::string compact_svn_commit_for_ai(std::string_view text);
std::string compact_svn_commit_for_ai(const VcsBlockInput& input);

// Blame, list, property or info output by the block tests, else unchanged.
std::string compact_svn_other_for_ai(std::string_view text);
std::string compact_svn_other_for_ai(const VcsBlockInput& input);

}  // namespace zantibrel::vcs_svn
