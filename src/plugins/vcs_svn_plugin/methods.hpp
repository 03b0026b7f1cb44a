#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs_block_support/vcs_block_input.hpp"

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
