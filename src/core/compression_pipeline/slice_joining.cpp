#include "core/compression_pipeline/slice_joining.hpp"

#include <algorithm>
#include <iterator>

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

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
    // tokens are held twice for those few chunks and the room of the next
    // few only. The room is filled with empty tokens first, a plain write
    // but one thread's: the next few chunks' is filled while these move.
    std::vector<Token> joined;
    joined.reserve(size);
    // The list never grows past its reserved room, so its tokens stay where
    // they are while it grows into that room.
    Token* const tokens = joined.data();
    const auto group_end = [&](std::size_t group) { return std::min(chunks.size(), group + kChunksJoinedAtOnce); };
    const auto make_room_for = [&](std::size_t group) {
        const std::size_t last = group_end(group) - 1;
        const std::size_t filled = places[last].first + chunks[last].size();
        make_room_resident_on_all_cores(reinterpret_cast<char*>(tokens + joined.size()),
                                        (filled - joined.size()) * sizeof(Token));
        joined.resize(filled);
    };
    if (!chunks.empty()) make_room_for(0);
    for (std::size_t group = 0; group < chunks.size(); group += kChunksJoinedAtOnce) {
        oneapi::tbb::task_group moving;
        moving.run([&, group] {
            oneapi::tbb::parallel_for(group, group_end(group), [&](std::size_t c) {
                if (places[c].break_before) tokens[places[c].first - 1] = Token::text("\n");
                std::vector<Token>& chunk = chunks[c];
                std::move(chunk.begin(), chunk.end(), tokens + places[c].first);
                chunk.clear();
                return_pages_of_block(chunk.data(), chunk.capacity() * sizeof(Token));
                chunk = {};
            });
        });
        if (group_end(group) < chunks.size()) make_room_for(group_end(group));
        moving.wait();
    }
    return joined;
}

}  // namespace zantibrel
