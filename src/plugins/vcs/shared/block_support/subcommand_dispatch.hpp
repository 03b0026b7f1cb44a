// A tool's output handed to the compactor of its echoed subcommand.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel {

// A compactor of one command's whole output, its echoed command included.
using OutputCompactor = std::string (*)(std::string_view text);

// The compactor of the output of one subcommand.
struct SubcommandCompactor {
    std::string_view subcommand;
    OutputCompactor compact;
};

// The block compactor the tools share: the output compacted by the row of
// `table` whose subcommand the echoed `tool` command names (byte for byte),
// or by `fallback`. A text under `min_bytes` has too little to gain and comes
// back unchanged, quoted whole where quoted texts are marked (the log road),
// so that no later pass rewrites the messages it was not read for.
std::string compact_by_echoed_subcommand(const VcsBlockInput& input, std::string_view tool,
                                         std::span<const SubcommandCompactor> table, OutputCompactor fallback,
                                         std::size_t min_bytes);

}  // namespace zantibrel
