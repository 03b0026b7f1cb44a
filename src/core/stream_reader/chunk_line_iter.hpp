// ChunkLineIter: the lines of one chunk as the parallel road reads them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/utils/line_rules.hpp"

namespace zantibrel {

struct ChunkLine {
    std::string_view text;  // without line feed and without one final carriage return
    bool ends_with_line_feed = false;
};

// The lines of one chunk as the parallel road reads them: a line ends at each
// line feed only, and one carriage return is dropped from the end of every
// line, also from a last line that has no line feed. A text ending with a
// line feed gives no empty last line.
class ChunkLineIter {
public:
    explicit ChunkLineIter(std::string_view text) : text_(text) {}

    // Inline: both passes over every chunk call it once a line.
    std::optional<ChunkLine> next() {
        if (pos_ >= text_.size()) return std::nullopt;
        const LinePiece piece = line_piece_at(text_, pos_);
        pos_ += piece.raw.size();
        return ChunkLine{piece.content, piece.has_lf};
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace zantibrel
