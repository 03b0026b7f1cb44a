#include "core/plugin_dispatcher/token_merging.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace zantibrel {

namespace {

constexpr std::size_t kBatchTokenReserve = 128;

std::string& text_of(Token& token) { return std::get<Token::Text>(token.value).text; }

}  // namespace

std::vector<Token> merge_adjacent_text_tokens(std::vector<Token> tokens) {
    // Merged in place: the tokens are never held twice, and each run of texts
    // is gathered into its first string, grown once to the run's size.
    auto kept = tokens.begin();
    const auto keep = [&kept](std::vector<Token>::iterator token) {
        if (token != kept) *kept = std::move(*token);
        ++kept;
    };
    for (auto run = tokens.begin(); run != tokens.end();) {
        if (!run->is_text()) {
            keep(run++);
            continue;
        }
        const auto end = std::find_if(run, tokens.end(), [](const Token& token) { return !token.is_text(); });
        std::size_t bytes = 0;
        for (auto it = run; it != end; ++it) bytes += it->text_value().size();
        std::string& text = text_of(*run);
        text.reserve(bytes);
        for (auto it = run + 1; it != end; ++it) text += it->text_value();
        keep(run);
        run = end;
    }
    tokens.erase(kept, tokens.end());
    return tokens;
}

std::vector<Token> batch_text_tokens(std::vector<Token> tokens) {
    std::vector<Token> batched;
    if (tokens.empty()) return batched;
    batched.reserve(kBatchTokenReserve);
    auto run = tokens.begin();
    while (run != tokens.end()) {
        if (!run->is_text()) {
            batched.push_back(std::move(*run++));
            continue;
        }
        const auto end = std::find_if(run, tokens.end(), [](const Token& token) { return !token.is_text(); });
        // Each run's text is gathered into a string of just its size: one
        // allocation, and no spare room kept alive in the result.
        std::size_t bytes = 0;
        for (auto it = run; it != end; ++it) bytes += it->text_value().size();
        if (bytes > 0 && end - run == 1) {
            batched.push_back(std::move(*run));
        } else if (bytes > 0) {
            std::string text;
            text.reserve(bytes);
            for (auto it = run; it != end; ++it) text += it->text_value();
            batched.push_back(Token::text(std::move(text)));
        }
        run = end;
    }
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
                if constexpr (std::is_same_v<T, Token::Diff>) {
                    return value.texts->base.size() + value.texts->patch.size() + 10;
                }
                return 0;  // Repeat: unwrapped above
            },
            token->value);
    }
    return size;
}

}  // namespace zantibrel
