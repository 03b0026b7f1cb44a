/*
 * Appends each token's text in order to one growing string. Sizes are checked before each append,
 * so the first token that would pass the bound ends the walk with an error and the partial text is
 * dropped.
 */
#include "core/rehydration_pipeline/temporary_restore.hpp"

#include <string_view>

namespace zantibrel {
namespace {

constexpr std::size_t kMaxRestoredBytes = std::size_t{1} << 30;

// The first map holding the token wins. The result views the dictionary or `token` itself, so both
// must outlive it.
std::string_view lookup(const Dictionary& dict, const std::string& token) {
    for (const StringMap* map : {&dict.paths, &dict.packages, &dict.macros, &dict.files, &dict.directories,
                                 &dict.flags, &dict.aliases}) {
        if (const std::string* text = map->find(token)) return *text;
    }
    return token;
}

// Appends the token's text; false when the text would pass the size bound.
bool append_token(std::string& out, const Token& token, const Dictionary& dict) {
    if (const auto* repeat = std::get_if<Token::Repeat>(&token.value)) {
        std::string once;
        if (!append_token(once, *repeat->token, dict)) return false;
        // Dividing the room left keeps count times size from overflowing: with 10 bytes left and a
        // 3-byte text, 10 / 3 allows 3 copies, so a count of 4 fails.
        if (!once.empty() && repeat->count > (kMaxRestoredBytes - out.size()) / once.size()) return false;
        for (std::uint64_t i = 0; i < repeat->count && !once.empty(); ++i) out += once;
        return true;
    }
    std::string_view piece;
    if (const auto* text = std::get_if<Token::Text>(&token.value)) piece = text->text;
    if (const auto* ref = std::get_if<Token::DictRef>(&token.value)) piece = lookup(dict, ref->token);
    if (const auto* marker = std::get_if<Token::Marker>(&token.value)) piece = marker->value;
    if (const auto* diff = std::get_if<Token::Diff>(&token.value)) piece = lookup(dict, diff->base);
    // `out` never exceeds the bound, so this subtraction cannot wrap, as adding the sizes might.
    if (piece.size() > kMaxRestoredBytes - out.size()) return false;
    out += piece;
    return true;
}

}  // namespace

// temporary: replaced by the rehydration pipeline.
Result<std::string, CodedError> restore_text(const CompressionOutput& output) {
    std::string out;
    for (const Token& token : output.tokens) {
        if (!append_token(out, token, output.dictionary)) {
            return fail(CodedError{"E_REHYDRATION_AST_RECONSTRUCTION_FAILED", "restored text exceeds 1 GiB"});
        }
    }
    return out;
}

}  // namespace zantibrel
