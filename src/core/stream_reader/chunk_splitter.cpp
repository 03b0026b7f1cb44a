#include "core/stream_reader/chunk_splitter.hpp"

#include <algorithm>

namespace zantibrel {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_continuation_line(std::string_view line) {
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

// Where the chunk starting at `start` ends, for a target size and the limit of
// twice the target.
std::size_t find_chunk_end(std::string_view text, std::size_t start, std::size_t target, std::size_t limit) {
    const std::size_t size = text.size();
    const std::size_t aim = start + target;
    if (aim >= size) return size;

    std::size_t first_cut = aim;
    if (text[aim - 1] != '\n') {
        const std::size_t line_feed = text.find('\n', aim);
        if (line_feed == npos) return size;
        first_cut = line_feed + 1;
    }
    if (first_cut >= size) return size;
    if (start + limit <= first_cut) return first_cut;

    const std::size_t bound = std::min(size, start + limit);
    std::size_t cut = first_cut;
    while (true) {
        const std::size_t line_feed = text.find('\n', cut);
        const std::size_t line_end = line_feed == npos ? size : line_feed;
        if (!is_continuation_line(text.substr(cut, line_end - cut))) return cut;
        if (line_end >= size) return size;
        const std::size_t next = line_end + 1;
        if (next >= bound) return first_cut;
        cut = next;
    }
}

}  // namespace

std::vector<InputChunk> split_chunks(const InputSource& source, std::size_t workers) {
    const std::string_view text = source.text();
    std::vector<InputChunk> chunks;
    if (text.empty()) return chunks;

    const std::size_t target = std::clamp(text.size() / std::max<std::size_t>(workers, 1), kMinChunkTarget,
                                          kMaxChunkTarget);
    const std::size_t limit = 2 * target;
    std::uint64_t line_number = 1;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = find_chunk_end(text, start, target, limit);
        const std::string_view piece = text.substr(start, end - start);
        chunks.push_back(InputChunk{valid_utf8_text(piece), start, line_number, source.descriptor()});
        line_number += static_cast<std::uint64_t>(std::count(piece.begin(), piece.end(), '\n'));
        start = end;
    }
    return chunks;
}

}  // namespace zantibrel
