// The AI roads' routers: by tool and echoed command, the compactor or parser for the whole slice.
#pragma once

#include <optional>
#include <string>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// The four routers of the AI-compaction roads: by tool and echoed command
// each hands the whole slice to the compactor or command parser that knows
// that command's output, and gives back what it returns. `echoed` is the
// command line as compress read it; `input` the slice with its echoed line
// read through the same capability source, for the entries that test it.
std::string route_vcs_log_command(VcsKind kind, const std::optional<VcsCommandLine>& echoed,
                                  const VcsBlockInput& input);
std::string route_vcs_diff_command(VcsKind kind, const VcsBlockInput& input);
std::string route_vcs_other_command(VcsKind kind, const std::optional<VcsCommandLine>& echoed,
                                    const VcsBlockInput& input);
// The router of blame and annotate listings, whatever road they came by.
std::string route_vcs_annotate_listing(VcsKind kind, const VcsBlockInput& input);
std::string route_vcs_status_command(VcsKind kind, const std::optional<VcsCommandLine>& echoed,
                                     const VcsBlockInput& input);

}  // namespace zantibrel
