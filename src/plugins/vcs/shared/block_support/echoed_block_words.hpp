// The kinds of cvs, bzr, fossil and darcs block that only the echoed command tells apart.
#pragma once

#include <cstdint>
#include <string_view>

#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel {

// The kinds of block that, for cvs, bzr, fossil and darcs, only the echoed
// command tells apart.
enum class EchoedBlock : std::uint8_t { Log, Status };

// Whether the echoed command is `tool`'s and its subcommand is one whose
// output is a block of that kind (one table of words for the four tools;
// false for any other tool). The text form reads the echoed command itself;
// the slice form takes the one the caller has read once for all its tests.
bool is_echoed_block(const VcsBlockInput& input, std::string_view tool, EchoedBlock block);
bool is_echoed_block(std::string_view text, std::string_view tool, EchoedBlock block);

}  // namespace zantibrel
