#include "core/stream_reader/chunk_line_iter.hpp"

namespace zantibrel {

std::optional<ChunkLine> ChunkLineIter::next() {
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    std::size_t end = text_.find('\n', start);
    const bool has_line_feed = end != std::string_view::npos;
    if (!has_line_feed) end = text_.size();
    pos_ = has_line_feed ? end + 1 : end;
    if (end > start && text_[end - 1] == '\r') --end;
    return ChunkLine{text_.substr(start, end - start), has_line_feed};
}

}  // namespace zantibrel
