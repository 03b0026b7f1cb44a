// MaybeOwnedText: a text either borrowed from elsewhere or held in a buffer of its own.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/utils/utf8.hpp"

namespace zantibrel {

// A text that is either a view of text living elsewhere (the input, a chunk,
// the caller's line) or a buffer of its own. Borrowing is the common case;
// only rewritten or repaired text is owned.
class MaybeOwnedText {
public:
    MaybeOwnedText(std::string_view borrowed = {}) : storage_(borrowed) {}
    MaybeOwnedText(std::string owned) : storage_(std::move(owned)) {}

    std::string_view text() const {
        if (const auto* view = std::get_if<std::string_view>(&storage_)) return *view;
        return std::get<std::string>(storage_);
    }
    bool is_owned() const { return std::holds_alternative<std::string>(storage_); }
    // The text as a string of its own: an owned buffer is moved out, a view
    // is copied.
    std::string into_string() && {
        if (auto* owned = std::get_if<std::string>(&storage_)) return std::move(*owned);
        return std::string(text());
    }

private:
    std::variant<std::string_view, std::string> storage_;
};

// The text itself when it is valid UTF-8, else an owned repair of it.
inline MaybeOwnedText valid_utf8_text(std::string_view text) {
    if (is_valid_utf8(text)) return MaybeOwnedText(text);
    return MaybeOwnedText(repair_utf8(text));
}

}  // namespace zantibrel
