#include "core/dictionary_engine/dictionary_expansion.hpp"

#include "core/dictionary_engine/placeholder_syntax.hpp"

namespace zantibrel {

namespace {

constexpr int kMaxPasses = 10;

const StringMap* map_for(const Dictionary& dict, std::string_view token) {
    if (token.starts_with("$PK")) return &dict.packages;
    if (token.starts_with("$P")) return &dict.paths;
    if (token.starts_with("$D")) return &dict.directories;
    if (token.starts_with("$M")) return &dict.macros;
    if (token.starts_with("$C")) return &dict.flags;
    return nullptr;
}

const std::string* find_value(const Dictionary& dict, std::string_view token) {
    if (token.size() < 2 || !token.starts_with('$')) return nullptr;
    const StringMap* map = map_for(dict, token);
    return map ? map->find(token) : nullptr;
}

// Hands the pieces of one pass's output to `sink` in order; `sink` returns
// false to stop. Returns whether a placeholder was replaced.
template <class Sink>
bool for_each_piece(const Dictionary& dict, std::string_view text, Sink&& sink) {
    bool replaced = false;
    std::size_t copied = 0;
    std::size_t pos = 0;
    while ((pos = text.find('$', pos)) != std::string_view::npos) {
        const std::size_t end = placeholder_end(text, pos);
        if (const std::string* value = find_value(dict, text.substr(pos, end - pos))) {
            replaced = true;
            if (!sink(text.substr(copied, pos - copied)) || !sink(std::string_view(*value))) return replaced;
            copied = end;
        }
        pos = end;
    }
    sink(text.substr(copied));
    return replaced;
}

struct Expansion {
    std::string text;
    bool reached_bound = false;
};

Expansion expand_bounded(const Dictionary& dict, std::string_view text, std::size_t max_bytes) {
    Expansion out{std::string(text)};
    for (int pass = 0; pass < kMaxPasses && out.text.find('$') != std::string::npos; ++pass) {
        // Measure the pass before building it, so nothing past the bound is
        // ever allocated.
        std::size_t size = 0;
        const bool replaced = for_each_piece(dict, out.text, [&](std::string_view piece) {
            if (piece.size() > max_bytes - size) {
                out.reached_bound = true;
                return false;
            }
            size += piece.size();
            return true;
        });
        if (out.reached_bound || !replaced) break;
        std::string next;
        next.reserve(size);
        for_each_piece(dict, out.text, [&](std::string_view piece) {
            next += piece;
            return true;
        });
        out.text = std::move(next);
    }
    return out;
}

}  // namespace

std::optional<std::string> lookup_token(const Dictionary& dict, std::string_view token) {
    const std::string* value = find_value(dict, token);
    if (!value) return std::nullopt;
    return *value;
}

std::optional<std::string> expand_tokens_within(const Dictionary& dict, std::string_view text, std::size_t max_bytes) {
    if (text.size() > max_bytes) return std::nullopt;
    Expansion expansion = expand_bounded(dict, text, max_bytes);
    if (expansion.reached_bound) return std::nullopt;
    return std::move(expansion.text);
}

std::string expand_tokens(const Dictionary& dict, std::string_view text) {
    if (text.size() > kMaxRestoredBytes) return std::string(text);
    return expand_bounded(dict, text, kMaxRestoredBytes).text;
}

std::optional<std::string> resolve_token(const Dictionary& dict, std::string_view token) {
    const std::string* value = find_value(dict, token);
    if (!value) return std::nullopt;
    return expand(dict, *value);
}

std::string expand(const Dictionary& dict, std::string_view text) {
    if (text.find('$') == std::string_view::npos) return std::string(text);
    return expand_tokens(dict, text);
}

}  // namespace zantibrel
