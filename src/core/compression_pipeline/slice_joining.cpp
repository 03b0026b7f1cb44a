#include "core/compression_pipeline/slice_joining.hpp"

#include <algorithm>
#include <iterator>

#include <oneapi/tbb/parallel_for.h>

#include "base/utils/freed_pages.hpp"
#include "base/utils/resident_room.hpp"

namespace zantibrel {

namespace {

bool is_empty_text(const Token& token) { return token.is_text() && token.text_value().empty(); }

bool holds_text(const std::vector<Token>& tokens) {
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return !is_empty_text(t); });
}

// Does the text restored so far end with a line break (or is there none)?
// A repeated line's reference carries the line feed of the line it stands for.
bool ends_a_line(const std::vector<Token>& tokens) {
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        if (is_empty_text(*it)) continue;
        if (it->is_text()) return it->text_value().back() == '\n';
        return std::holds_alternative<Token::DictRef>(it->value);
    }
    return true;
}

// Chunks joined at once: more keep more cores busy, and hold more tokens
// twice while they move.
constexpr std::size_t kChunksJoinedAtOnce = 4;

// Where one chunk's tokens go in the joined list, after the break it needs.
struct ChunkPlace {
    bool holds_text = false;
    bool ends_a_line = true;
    bool break_before = false;
    std::size_t first = 0;  // where its first token goes
};

}  // namespace

void append_slice_tokens(std::vector<Token>& tokens, std::vector<Token> slice_tokens) {
    if (holds_text(slice_tokens) && !ends_a_line(tokens)) tokens.push_back(Token::text("\n"));
    tokens.insert(tokens.end(), std::make_move_iterator(slice_tokens.begin()),
                  std::make_move_iterator(slice_tokens.end()));
}

void append_slice_token(std::vector<Token>& tokens, Token token) {
    if (!is_empty_text(token) && !ends_a_line(tokens)) tokens.push_back(Token::text("\n"));
    tokens.push_back(std::move(token));
}

std::vector<Token> join_chunk_tokens(std::vector<std::vector<Token>> chunks) {
    std::vector<ChunkPlace> places(chunks.size());
    oneapi::tbb::parallel_for(std::size_t{0}, chunks.size(), [&](std::size_t c) {
        places[c].holds_text = holds_text(chunks[c]);
        places[c].ends_a_line = ends_a_line(chunks[c]);
    });
    // Whether the list ends a line before each chunk follows from the last
    // chunk before it that holds any text.
    bool joined_ends_a_line = true;
    std::size_t size = 0;
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        ChunkPlace& place = places[c];
        place.break_before = place.holds_text && !joined_ends_a_line;
        if (place.holds_text) joined_ends_a_line = place.ends_a_line;
        place.first = size + (place.break_before ? 1 : 0);
        size = place.first + chunks[c].size();
    }
    // A few chunks at a time move into their ranges of the list on all
    // cores, each giving its pages back as soon as it is moved, so the
    // tokens are held twice for those few chunks only. Filling a range with
    // empty tokens first is a plain write; moving a token is most of the work.
    std::vector<Token> joined;
    joined.reserve(size);
    for (std::size_t group = 0; group < chunks.size(); group += kChunksJoinedAtOnce) {
        const std::size_t group_end = std::min(chunks.size(), group + kChunksJoinedAtOnce);
        const std::size_t filled = places[group_end - 1].first + chunks[group_end - 1].size();
        make_room_resident_on_all_cores(reinterpret_cast<char*>(joined.data() + joined.size()),
                                        (filled - joined.size()) * sizeof(Token));
        joined.resize(filled);
        oneapi::tbb::parallel_for(group, group_end, [&](std::size_t c) {
            if (places[c].break_before) joined[places[c].first - 1] = Token::text("\n");
            std::vector<Token>& chunk = chunks[c];
            std::move(chunk.begin(), chunk.end(), joined.begin() + static_cast<std::ptrdiff_t>(places[c].first));
            chunk.clear();
            return_pages_of_block(chunk.data(), chunk.capacity() * sizeof(Token));
            chunk = {};
        });
    }
    return joined;
}

}  // namespace zantibrel
