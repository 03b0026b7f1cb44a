// git_diff's configuration: the unchanged lines kept around each change.
#pragma once

#include <cstdint>

namespace zantibrel {

// The git-diff plugin's one setting.
struct GitDiffConfig {
    // How many unchanged lines stay directly before and directly after each
    // change, and at the end of a hunk.
    std::uint64_t context_lines = 1;
};

}  // namespace zantibrel
