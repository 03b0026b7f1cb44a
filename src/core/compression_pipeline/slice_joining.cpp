#include "core/compression_pipeline/slice_joining.hpp"

#include <algorithm>
#include <iterator>

namespace zantibrel {

namespace {

bool is_empty_text(const Token& token) { return token.is_text() && token.text_value().empty(); }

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
    const bool has_content = std::any_of(slice_tokens.begin(), slice_tokens.end(),
                                         [](const Token& t) { return !is_empty_text(t); });
    if (has_content && !ends_a_line(tokens)) tokens.push_back(Token::text("\n"));
    tokens.insert(tokens.end(), std::make_move_iterator(slice_tokens.begin()),
                  std::make_move_iterator(slice_tokens.end()));
}

}  // namespace zantibrel
