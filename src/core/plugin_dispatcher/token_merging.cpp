#include "core/plugin_dispatcher/token_merging.hpp"

#include <string>
#include <utility>
#include <variant>

namespace zantibrel {

namespace {

constexpr std::size_t kBatchTokenReserve = 128;
// Most chunks merge their text without the buffer regrowing.
constexpr std::size_t kBatchTextReserve = 64000;

std::string& text_of(Token& token) { return std::get<Token::Text>(token.value).text; }

}  // namespace

std::vector<Token> merge_adjacent_text_tokens(std::vector<Token> tokens) {
    std::vector<Token> merged;
    merged.reserve(tokens.size());
    for (Token& token : tokens) {
        // Appending to the open Text keeps the merge linear in the text size.
        if (!merged.empty() && merged.back().is_text() && token.is_text()) {
            text_of(merged.back()) += token.text_value();
        } else {
            merged.push_back(std::move(token));
        }
    }
    return merged;
}

std::vector<Token> batch_text_tokens(std::vector<Token> tokens) {
    std::vector<Token> batched;
    if (tokens.empty()) return batched;
    batched.reserve(kBatchTokenReserve);
    std::string buffer;
    buffer.reserve(kBatchTextReserve);
    for (Token& token : tokens) {
        if (token.is_text()) {
            buffer += token.text_value();
            continue;
        }
        if (!buffer.empty()) {
            batched.push_back(Token::text(std::move(buffer)));
            buffer = std::string();
            buffer.reserve(kBatchTextReserve);
        }
        batched.push_back(std::move(token));
    }
    if (!buffer.empty()) batched.push_back(Token::text(std::move(buffer)));
    return batched;
}

std::uint64_t estimate_output_size(const std::vector<Token>& tokens) {
    std::uint64_t size = 0;
    for (const Token& outer : tokens) {
        // A Repeat adds 4 around whatever it holds; walk nested ones without recursion.
        const Token* token = &outer;
        while (const auto* repeat = std::get_if<Token::Repeat>(&token->value)) {
            size += 4;
            token = &*repeat->token;
        }
        size += std::visit(
            [](const auto& value) -> std::uint64_t {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, Token::Text>) return value.text.size();
                if constexpr (std::is_same_v<T, Token::DictRef>) return value.token.size();
                if constexpr (std::is_same_v<T, Token::Marker>) return value.value.size() + 4;
                if constexpr (std::is_same_v<T, Token::Diff>) return value.base.size() + value.patch.size() + 10;
                return 0;  // Repeat: unwrapped above
            },
            token->value);
    }
    return size;
}

}  // namespace zantibrel
