// maven's configuration and BlockResult, what a block compactor makes of its lines.
#pragma once

#include <cstddef>
#include <string>

namespace zantibrel {

// The maven plugin's switches; `spare_flag` is kept and read by nothing.
struct MavenConfig {
    bool fold_javadoc = true;
    bool fold_downloads = true;
    bool spare_flag = true;
};

// What a block compactor makes of the lines from its start on: the text that
// stands in for them and how many it takes; none taken means it does not apply.
struct BlockResult {
    std::string text;
    std::size_t taken = 0;
};

}  // namespace zantibrel
