// Where a version-control slice's block ends: at the next command line, or where its last diff hunk ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zantibrel {

// Where the slice's block ends, when it ends before the slice does: at the
// first command line after the slice's first line (a prompt with its
// command, or a command as shell tracing prints it), or where the last diff
// hunk before it ends, its counts used up. What follows is the next
// command's output, no output of the tool's. Lines a hunk counts are the
// user's content, never a command line.
std::optional<std::size_t> vcs_block_end(std::string_view text);

}  // namespace zantibrel
