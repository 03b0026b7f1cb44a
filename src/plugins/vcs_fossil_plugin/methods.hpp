#pragma once

#include <span>
#include <string_view>

#include "plugins/vcs_block_support/vcs_block_input.hpp"

namespace zantibrel {

// Fossil block tests. Only the echoed command tells them apart: each says yes
// when it is a fossil command whose subcommand is in the test's list. Each comes
// in two forms: from the text alone, which reads the echoed command itself,
// and from a slice whose echoed command the caller has read once for all of
// its tests.

bool is_fossil_command_in(std::string_view text, std::span<const std::string_view> words);
bool is_fossil_command_in(const VcsBlockInput& input, std::span<const std::string_view> words);

bool is_fossil_log_block(std::string_view text);
bool is_fossil_log_block(const VcsBlockInput& input);

bool is_fossil_status_block(std::string_view text);
bool is_fossil_status_block(const VcsBlockInput& input);

}  // namespace zantibrel
