// InputChunk: one piece of a source for a worker of the parallel road, and the cutting into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/stream_reader/input_source.hpp"
#include "base/utils/maybe_owned_text.hpp"

namespace zantibrel {

// One piece of a source for a worker of the parallel road.
struct InputChunk {
    MaybeOwnedText content;  // borrowed from the source unless it needed repair
    std::uint64_t start_offset = 0;
    std::uint64_t first_line_number = 1;  // 1 + line feeds before the piece
    const SourceDescriptor* source = nullptr;

    std::string_view text() const { return content.text(); }
};

// Chunk sizes aim at an equal share per worker, within these bounds.
inline constexpr std::size_t kMinChunkTarget = 262144;
inline constexpr std::size_t kMaxChunkTarget = 5242880;

// Whether a line, as a terminal shows it, goes on with what stands before it:
// an indented one, a comment, a closing bracket, the value of a complex key
// (": "), which a YAML document writes at its margin too, or an empty one.
bool goes_on_with_line_before(std::string_view line);

// Cuts a source into chunks at line boundaries, in source order, aiming at
// an equal share per worker of no fewer than `min_target` bytes (of 1 at
// least) and no more than kMaxChunkTarget, counted as a terminal shows them
// (shown_size). A cut moves past the lines that follow it and go on with
// the line before (indented lines, comments, closing brackets, a complex
// key's value) and the empty lines among and after them, unless that would make the chunk reach twice the target or run
// into the end of the text. Every chunk but the last ends just after a line feed; no chunk is empty.
std::vector<InputChunk> split_chunks(const InputSource& source, std::size_t workers,
                                     std::size_t min_target = kMinChunkTarget);

}  // namespace zantibrel
