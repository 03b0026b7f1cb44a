// VcsText: the text a recogniser reads, with its lower-cased view taken on first use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/slice/slice_input.hpp"

namespace zantibrel {

// The text a recogniser reads, with its ASCII-lower-cased view. Phrases are
// looked for in the view and line tests read the text itself; both hold the
// same bytes at the same offsets except for the letters A to Z, so a line
// found in one is the same line in the other. The view is taken only when a
// test first asks for it, so a text rejected by its first line is never
// lowered. One object serves one thread at a time.
class VcsText {
public:
    // A text and the same text with A to Z lowered, which the caller made.
    VcsText(std::string_view text, std::string_view lower) : text_(text), lower_(lower) {}

    // A slice, which must outlive this object: its view is the one the slice
    // makes once and shares.
    explicit VcsText(const SliceInput& slice) : text_(slice.text()), slice_(&slice) {}

    // A text that comes without a view: lowered here once, for every
    // recogniser the caller then runs on this object.
    explicit VcsText(std::string_view text) : text_(text) {}

    std::string_view text() const { return text_; }
    std::string_view lower() const;

private:
    std::string_view text_;
    const SliceInput* slice_ = nullptr;
    mutable std::optional<std::string_view> lower_;
    mutable std::optional<std::string> owned_lower_;
};

}  // namespace zantibrel
