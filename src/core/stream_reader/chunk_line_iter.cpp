/*
 * Yields a chunk's lines one at a time, each call resuming where the cut before it ended.
 */
#include "core/stream_reader/chunk_line_iter.hpp"

#include "base/utils/line_rules.hpp"

namespace zantibrel {

std::optional<ChunkLine> ChunkLineIter::next() {
    const auto cut = next_line_dropping_final_cr(text_, pos_);
    if (!cut) return std::nullopt;
    pos_ = cut->next;
    return ChunkLine{cut->line, cut->has_lf};
}

}  // namespace zantibrel
