// The bzr block compactor: the echoed subcommand picks the filter of its output.
#pragma once

#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel::vcs_bzr {

// The bzr block compactor: the echoed subcommand picks the filter of its
// output (push, pull, merge, status and resolve, revert, commit, log); any
// other output takes the generic line pass, which marks problem lines with
// "!". A text under 30 bytes comes back unchanged.
std::string compact_bzr_block(std::string_view text);
std::string compact_bzr_block(const VcsBlockInput& input);

// What a status command that reports nothing compacts to: its heading and
// "ST:[CLEAN]" on a line of its own.
std::string clean_status_text(std::string_view heading);

// The echoed command line put back on top of a compacted body that lost it;
// a status body that kept nothing else says "ST:[CLEAN]".
std::string restore_bzr_echoed_command(std::string_view text, std::string body);
std::string restore_bzr_echoed_command(const VcsBlockInput& input, std::string body);

}  // namespace zantibrel::vcs_bzr
