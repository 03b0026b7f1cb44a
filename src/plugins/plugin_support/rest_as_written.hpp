// A tool's block compacted, and the text after where its output ends given back as written.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// `compacted`, the compaction of a tool's block, followed by `rest`, the
// text after the block (the next tool's output), as written on lines of its
// own.
inline std::string followed_as_written(std::string compacted, std::string_view rest) {
    if (rest.empty()) return compacted;
    if (!compacted.empty() && !compacted.ends_with('\n')) compacted += '\n';
    compacted.append(rest);
    return compacted;
}

}  // namespace zantibrel
