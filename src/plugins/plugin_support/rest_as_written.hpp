// A tool's block compacted, and the text after where its output ends given back as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/utils/command_prompt.hpp"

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

// Each command's output compacted on its own by `compact` (a text to its
// compaction), in order: a command line ends the output before it and opens
// the next, so no command's lines, nor its command line, join another's.
template <class Compact>
std::string compact_each_command_output(std::string_view text, Compact&& compact) {
    std::string compacted;
    std::size_t end = 0;
    for (std::string_view rest = text; !rest.empty(); rest.remove_prefix(end)) {
        end = start_of_next_command(rest);
        compacted = followed_as_written(std::move(compacted), compact(rest.substr(0, end)));
    }
    return compacted;
}

}  // namespace zantibrel
