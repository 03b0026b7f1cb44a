// Cutting a source into chunks of about equal share at line feeds, past the continuation lines of a cut.

#include "core/stream_reader/chunk_splitter.hpp"

#include <algorithm>
#include <utility>

#include "base/utils/ansi.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/parallel_for_asking.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Where the chunk starting at `start` ends, for a target size and the limit of
// twice the target. Sizes and lines are read as a terminal shows them, so a
// coloured text is cut where its twin without colour is.
std::size_t find_chunk_end(std::string_view text, std::size_t start, std::size_t target, std::size_t limit) {
    const std::size_t size = text.size();
    const std::size_t aim = past_shown_bytes(text, start, target);
    if (aim >= size) return size;

    std::size_t first_cut = aim;
    if (text[aim - 1] != '\n') {
        const std::size_t line_feed = text.find('\n', aim);
        if (line_feed == npos) return size;
        first_cut = line_feed + 1;
    }
    if (first_cut >= size) return size;
    const std::size_t bound = past_shown_bytes(text, start, limit);
    if (bound <= first_cut) return first_cut;

    std::size_t cut = first_cut;
    std::string shown_storage;
    // Empty lines among and after continuation lines stay with them: they may
    // be a YAML scalar's line feeds, which the scalar keeps ("|+").
    while (true) {
        const std::size_t line_feed = text.find('\n', cut);
        const std::size_t line_end = line_feed == npos ? size : line_feed;
        const std::string_view line = shown_text(text.substr(cut, line_end - cut), shown_storage);
        if (!goes_on_with_line_before(line)) return cut;
        if (line_end >= size) return size;
        const std::size_t next = line_end + 1;
        if (next >= bound) return first_cut;
        cut = next;
    }
}

}  // namespace

bool goes_on_with_line_before(std::string_view line) {
    if (line.empty() || line == "\r") return true;
    const char first = line.front();
    return first == ' ' || first == '\t' || first == '#' || first == ']' || first == '}' ||
           (first == ':' && (line.size() == 1 || line[1] == ' ' || line[1] == '\t'));
}

std::vector<InputChunk> split_chunks(const InputSource& source, std::size_t workers, std::size_t min_target) {
    const std::string_view text = source.text();
    std::vector<InputChunk> chunks;
    if (text.empty()) return chunks;

    const std::size_t target = std::clamp(shown_size(text) / std::max<std::size_t>(workers, 1),
                                          std::clamp<std::size_t>(min_target, 1, kMaxChunkTarget), kMaxChunkTarget);
    const std::size_t limit = 2 * target;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = find_chunk_end(text, start, target, limit);
        pieces.emplace_back(start, end);
        start = end;
    }
    // Checking the text and counting its line feeds are the costly part, and
    // each piece's are its own. A single piece is read on the caller's thread:
    // handing it to the pool costs more than it saves and, on a process's
    // first call, starts the pool. The last piece's line feeds number no
    // later piece's lines, so they are not counted.
    chunks.resize(pieces.size());
    std::vector<std::uint64_t> line_feeds(pieces.size(), 0);
    const auto read_piece = [&](std::size_t i) {
        const auto [start, end] = pieces[i];
        const std::string_view piece = text.substr(start, end - start);
        MaybeOwnedText content = source.known_valid_utf8() ? MaybeOwnedText(piece) : valid_utf8_text(piece);
        chunks[i] = InputChunk{std::move(content), start, 1, source.descriptor()};
        if (i + 1 < pieces.size()) line_feeds[i] = count_byte(piece, '\n');
    };
    if (pieces.size() == 1) {
        read_piece(0);
    } else {
        parallel_for_asking(pieces.size(), read_piece);
    }
    for (std::size_t i = 1; i < chunks.size(); ++i) {
        chunks[i].first_line_number = chunks[i - 1].first_line_number + line_feeds[i - 1];
    }
    return chunks;
}

}  // namespace zantibrel
