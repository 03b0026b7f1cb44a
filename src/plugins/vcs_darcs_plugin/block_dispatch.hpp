#pragma once

#include <span>
#include <string>
#include <string_view>

#include "plugins/vcs_block_support/vcs_block_input.hpp"

namespace zantibrel::vcs_darcs {

// A compactor of one command's output: the whole slice text in, the compact
// text out.
using LineCompactor = std::string (*)(std::string_view text);

struct SubcommandCompactor {
    std::string_view subcommand;
    LineCompactor compact;
};

// The block compactor darcs and fossil share: a text under 50 bytes as it
// is; the compactor that `table` names for the echoed subcommand of `tool`,
// compared exactly as typed; else the tool's general pass.
std::string compact_by_subcommand(const VcsBlockInput& input, std::string_view tool,
                                  std::span<const SubcommandCompactor> table, LineCompactor general_pass);

}  // namespace zantibrel::vcs_darcs
