#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs_block_support/vcs_block_input.hpp"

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
