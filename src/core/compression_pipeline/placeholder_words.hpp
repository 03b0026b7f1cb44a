// Visiting and renaming the placeholder words of a text and of every token.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/utils/freed_pages.hpp"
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

// Empties `scratch` for a renamed copy of `size` bytes, its room taken at
// once: a copy grown by doubling would hold a large text's room about
// three times over while it grows.
inline void start_renamed_copy(std::string& scratch, std::size_t size) {
    scratch.clear();
    scratch.reserve(size);
}

// The size of `text` with its placeholder words renamed as
// rename_placeholders renames them.
template <class Rename>
std::size_t renamed_size(std::string_view text, Rename& rename) {
    std::size_t size = text.size();
    std::size_t end = 0;
    for (std::size_t dollar = text.find('$'); dollar != std::string_view::npos; dollar = text.find('$', end)) {
        end = placeholder_end(text, dollar);
        if (const auto name = rename(text.substr(dollar, end - dollar))) size = size - (end - dollar) + name->size();
    }
    return size;
}

// Renames the placeholder words of `text`: `rename(word)` gives the new
// name (a pointer to a text, or a text made for the word, in an optional),
// or nothing to leave the word as it is; it is asked again for words past
// the first name that reaches past its word. The text is renamed where it
// stands for as long as the names written do not reach past the words they
// replace, as where new names are no longer than the old: a large output's
// text then takes no second room. From the first name that would, the
// whole is built in `scratch`, its room measured first and taken once, and
// the two swap: `scratch` keeps the old room for the next text, so
// renaming a large output allocates next to nothing. The old text's pages
// already read go back as the copy grows (a step at a time), so a large
// text is held about once, not twice, while it is built anew; what the
// old room holds afterwards is not to be read.
template <class Rename>
void rename_placeholders(std::string& text, Rename&& rename, std::string& scratch) {
    // A reference's text is one word, which is renamed whole.
    if (text.starts_with('$') && placeholder_end(text, 0) == text.size()) {
        if (const auto name = rename(std::string_view(text))) text.assign(*name);
        return;
    }
    // The text before `read` is renamed: its first `written` bytes in the
    // text itself, or (once a name would reach past its word) all of it in
    // `scratch`.
    std::size_t read = 0;
    std::size_t written = 0;
    bool renamed = false;
    bool in_scratch = false;
    // The old text before this is handed back (while built in `scratch`).
    std::size_t handed_back = 0;
    constexpr std::size_t kHandBackStep = std::size_t{8} << 20;
    std::size_t end = 0;
    for (std::size_t dollar = text.find('$'); dollar != std::string::npos; dollar = text.find('$', end)) {
        end = placeholder_end(text, dollar);
        const auto name = rename(std::string_view(text).substr(dollar, end - dollar));
        if (!name) continue;
        const std::size_t kept = dollar - read;
        if (!in_scratch && written + kept + name->size() > end) {
            in_scratch = true;
            start_renamed_copy(scratch, written + renamed_size(std::string_view(text).substr(read), rename));
            scratch.append(text, 0, written);
        }
        if (in_scratch) {
            scratch.append(text, read, kept).append(*name);
            if (end - handed_back >= kHandBackStep) {
                return_spare_pages(text.data() + handed_back, end - handed_back);
                handed_back = end;
            }
        } else {
            if (written != read) std::memmove(text.data() + written, text.data() + read, kept);
            std::memcpy(text.data() + written + kept, name->data(), name->size());
            written += kept + name->size();
        }
        read = end;
        renamed = true;
    }
    if (!renamed) return;
    if (!in_scratch) {
        std::memmove(text.data() + written, text.data() + read, text.size() - read);
        text.resize(written + text.size() - read);
        return;
    }
    scratch.append(text, read);
    text.swap(scratch);
}

}  // namespace zantibrel
