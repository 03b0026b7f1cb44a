#include "core/rehydration_pipeline/rehydrate_tokens.hpp"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/rehydration_pipeline/fuzzy_patch.hpp"

namespace zantibrel {

namespace {

using TextResult = Result<std::string, RehydrationError>;

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_multiply(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kSaturated : product;
}

// The size of a token's text when it can be told without the dictionary, so
// that a repeat too large to build is refused before anything is built.
std::optional<std::uint64_t> known_size(const Token& token) {
    if (const auto* text = std::get_if<Token::Text>(&token.value)) return text->text.size();
    if (const auto* marker = std::get_if<Token::Marker>(&token.value)) return marker->value.size();
    if (const auto* repeat = std::get_if<Token::Repeat>(&token.value)) {
        const auto inner = known_size(*repeat->token);
        if (!inner) return std::nullopt;
        return saturating_multiply(*inner, repeat->count);
    }
    return std::nullopt;
}

TextResult too_large(std::string_view where) { return fail(RehydrationError::output_too_large(where)); }

TextResult copied_within(std::string_view text, std::size_t budget, std::string_view where) {
    if (text.size() > budget) return too_large(where);
    return std::string(text);
}

TextResult expanded_within(const Dictionary& dict, std::string_view text, std::size_t budget, std::string_view where) {
    auto expanded = expand_tokens_within(dict, text, budget);
    if (!expanded) return too_large(where);
    return std::move(*expanded);
}

TextResult render(const Dictionary& dict, const Token& token, std::size_t budget);

TextResult render_repeat(const Dictionary& dict, const Token::Repeat& repeat, std::size_t budget) {
    const auto inner_size = known_size(*repeat.token);
    if (inner_size && repeat.count > 0 && saturating_multiply(*inner_size, repeat.count) > budget) return too_large("a repeat");
    TextResult inner = render(dict, *repeat.token, budget);
    // An empty text stays empty however often it is repeated; copying it
    // count times would spin for up to 2^64 rounds.
    if (!inner || inner.value().empty()) return inner;
    const std::uint64_t total = saturating_multiply(inner.value().size(), repeat.count);
    if (total > budget) return too_large("a repeat");
    std::string out;
    out.reserve(total);
    for (std::uint64_t i = 0; i < repeat.count; ++i) out += inner.value();
    return out;
}

TextResult render(const Dictionary& dict, const Token& token, std::size_t budget) {
    return std::visit(
        [&](const auto& t) -> TextResult {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, Token::Text>) {
                return copied_within(t.text, budget, "a text");
            } else if constexpr (std::is_same_v<T, Token::DictRef>) {
                return expanded_within(dict, t.token, budget, "a dictionary reference");
            } else if constexpr (std::is_same_v<T, Token::Repeat>) {
                return render_repeat(dict, t, budget);
            } else if constexpr (std::is_same_v<T, Token::Marker>) {
                return copied_within(t.value, budget, "a marker");
            } else {
                TextResult base = expanded_within(dict, t.base, budget, "a diff");
                if (!base) return base;
                return copied_within(apply_fuzzy_patch(base.value(), t.patch), budget, "a diff");
            }
        },
        token.value);
}

}  // namespace

Result<std::string, RehydrationError> rehydrate_tokens(const Dictionary& dict, const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& token : tokens) {
        TextResult piece = render(dict, token, kMaxRestoredBytes - out.size());
        if (!piece) return piece;
        out += piece.value();
    }
    return out;
}

}  // namespace zantibrel
