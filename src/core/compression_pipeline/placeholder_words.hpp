// Visiting and renaming the placeholder words of a text and of every token.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/utils/thread_stop_check.hpp"
#include "core/dictionary_engine/placeholder_syntax.hpp"
#include "result/token.hpp"

namespace zantibrel {

// The visitors are template arguments, not std::function: the passes call
// them for every token of a large output, and a std::function holding a
// lambda with several captures allocates each time it is made.

// Calls `visit` with every placeholder-like word of `text`: a '$' and the
// identifier characters after it. The next '$' is searched from the word's
// end (here and in the renaming below): no identifier character is a '$',
// and a text that is one word, as a reference is, ends the search there.
template <class Visit>
void for_each_placeholder(std::string_view text, Visit&& visit) {
    std::size_t end = 0;
    for (std::size_t dollar = text.find('$'); dollar != std::string_view::npos; dollar = text.find('$', end)) {
        stop_if_asked_now_and_then();
        end = placeholder_end(text, dollar);
        if (end > dollar + 1) visit(text.substr(dollar, end - dollar));
    }
}

// Calls `visit` with every text a token holds, in the order they restore.
template <class Visit>
void for_each_token_text(Token& token, Visit&& visit) {
    stop_if_asked_now_and_then();
    std::visit(
        [&](auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Token::Text>) {
                visit(value.text);
            } else if constexpr (std::is_same_v<T, Token::DictRef>) {
                visit(value.token);
            } else if constexpr (std::is_same_v<T, Token::Repeat>) {
                for_each_token_text(*value.token, visit);
            } else if constexpr (std::is_same_v<T, Token::Marker>) {
                visit(value.value);
            } else if constexpr (std::is_same_v<T, Token::Diff>) {
                visit(value.texts->base);
                visit(value.texts->patch);
            }
        },
        token.value);
}

// Empties `scratch` for a renamed copy of a text of `size` bytes, with room
// for about that many: new names differ from the old by a few digits, and a
// copy grown by doubling would hold a large text's room about three times
// over while it grows.
inline void start_renamed_copy(std::string& scratch, std::size_t size) {
    scratch.clear();
    scratch.reserve(size);
}

// Renames the placeholder words of `text`: `rename(word)` gives the new
// name (a pointer to a text, or a text made for the word, in an optional),
// or nothing to leave the word as it is. Most
// texts that name an entry name one, which is replaced where it stands if
// the text's buffer holds the result; otherwise the new text is built in
// `scratch` and copied back into the text's own buffer where it fits, so
// renaming a large output allocates next to nothing.
template <class Rename>
void rename_placeholders(std::string& text, Rename&& rename, std::string& scratch) {
    // A reference's text is one word, which is renamed whole.
    if (text.starts_with('$') && placeholder_end(text, 0) == text.size()) {
        if (const auto name = rename(std::string_view(text))) text.assign(*name);
        return;
    }
    using Name = std::decay_t<decltype(rename(std::string_view()))>;
    struct Renamed {
        std::size_t dollar;
        std::size_t end;
        Name name;
    };
    // The last renamed word met is held back until the next one is met, or
    // the text's end, so a text with one can be renamed where it stands.
    std::optional<Renamed> held;
    std::size_t copied = 0;
    std::size_t end = 0;
    for (std::size_t dollar = text.find('$'); dollar != std::string::npos; dollar = text.find('$', end)) {
        end = placeholder_end(text, dollar);
        Name name = rename(std::string_view(text).substr(dollar, end - dollar));
        if (!name) continue;
        if (held) {
            if (copied == 0) start_renamed_copy(scratch, text.size());
            scratch.append(text, copied, held->dollar - copied).append(*held->name);
            copied = held->end;
        }
        held = Renamed{dollar, end, std::move(name)};
    }
    if (!held) return;
    // A text the new name would make outgrow its buffer is built anew too:
    // the replace would grow the buffer to twice its size, while the copy
    // below takes the exact size.
    const std::size_t renamed_size = text.size() - (held->end - held->dollar) + held->name->size();
    if (copied == 0 && renamed_size <= text.capacity()) {
        text.replace(held->dollar, held->end - held->dollar, *held->name);
        return;
    }
    if (copied == 0) start_renamed_copy(scratch, text.size());
    scratch.append(text, copied, held->dollar - copied).append(*held->name).append(text, held->end);
    if (scratch.size() <= text.capacity()) {
        text.assign(scratch);
    } else {
        std::string(scratch).swap(text);
    }
}

}  // namespace zantibrel
