/*
 * Finds words that start with '$', walks the texts held in a token, and swaps such words for new
 * names. The walk hands out each string by mutable reference, so a visitor can pass it on to the
 * renaming. Which words change is decided by the caller's callback alone.
 */
#include "core/compression_pipeline/placeholder_words.hpp"

#include <variant>

#include "core/dictionary_engine/placeholder_syntax.hpp"

namespace zantibrel {

void for_each_placeholder(std::string_view text, const std::function<void(std::string_view)>& visit) {
    for (std::size_t dollar = text.find('$'); dollar != std::string_view::npos; dollar = text.find('$', dollar + 1)) {
        const std::size_t end = placeholder_end(text, dollar);
        // A lone '$' gives an end of dollar + 1 and is skipped.
        if (end > dollar + 1) visit(text.substr(dollar, end - dollar));
    }
}

void for_each_token_text(Token& token, const std::function<void(std::string&)>& visit) {
    std::visit(
        [&](auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Token::Text>) {
                visit(value.text);
            } else if constexpr (std::is_same_v<T, Token::DictRef>) {
                visit(value.token);
            } else if constexpr (std::is_same_v<T, Token::Repeat>) {
                // The inner token is walked once, however often it repeats.
                for_each_token_text(*value.token, visit);
            } else if constexpr (std::is_same_v<T, Token::Marker>) {
                visit(value.value);
            } else if constexpr (std::is_same_v<T, Token::Diff>) {
                visit(value.base);
                visit(value.patch);
            }
        },
        token.value);
}

void rename_placeholders(std::string& text, const PlaceholderRename& rename, std::string& scratch) {
    scratch.clear();
    std::size_t copied = 0;
    for (std::size_t dollar = text.find('$'); dollar != std::string::npos; dollar = text.find('$', dollar + 1)) {
        const std::size_t end = placeholder_end(text, dollar);
        const std::string* name = rename(std::string_view(text).substr(dollar, end - dollar));
        if (name == nullptr) continue;
        // With "$P1" renamed to "$P12", "x $P1 y" gives "x $P12" here and copied = 5; the tail "
        // y" follows after the loop.
        scratch.append(text, copied, dollar - copied).append(*name);
        copied = end;
    }
    // A renamed word ends past 0, so 0 means no rename, and the text stays untouched.
    if (copied == 0) return;
    scratch.append(text, copied);
    if (scratch.size() <= text.capacity()) {
        text.assign(scratch);
    } else {
        std::string(scratch).swap(text);
    }
}

}  // namespace zantibrel
