// Joining slices' and chunks' tokens into one run's list, line breaks put back between them.

#include "core/compression_pipeline/slice_joining.hpp"

#include <algorithm>
#include <iterator>

#include "base/utils/parallel_for_asking.hpp"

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

RunTokens join_chunk_tokens(std::vector<std::vector<Token>> chunks) {
    // One byte per chunk, not a bit: each worker writes its chunk's own.
    std::vector<char> holds_text_in(chunks.size());
    std::vector<char> ends_a_line_in(chunks.size());
    parallel_for_asking(chunks.size(), [&](std::size_t c) {
        holds_text_in[c] = holds_text(chunks[c]);
        ends_a_line_in[c] = ends_a_line(chunks[c]);
    });
    // Whether the list ends a line before each chunk follows from the last
    // chunk before it that holds any text; a break is a run of its own.
    std::vector<std::vector<Token>> runs;
    runs.reserve(2 * chunks.size());
    bool joined_ends_a_line = true;
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        if (holds_text_in[c]) {
            if (!joined_ends_a_line) runs.push_back({Token::text("\n")});
            joined_ends_a_line = ends_a_line_in[c];
        }
        runs.push_back(std::move(chunks[c]));
    }
    return RunTokens(std::move(runs));
}

}  // namespace zantibrel
