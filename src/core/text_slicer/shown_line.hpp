// ShownLine: a line as the slicer reads it, as a terminal shows it, beside the line as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/stream_reader/line_iter.hpp"
#include "base/utils/maybe_owned_text.hpp"

namespace zantibrel {

// A line pushed to the slicer, read as a terminal shows it: colours, cursor
// moves, character-set switches and control strings taken off. Every
// decision the slicer makes reads it so, and so does every slice's text;
// the line as written stays beside it, for a slice no plugin compacts.
class ShownLine {
public:
    // The line as shown, made where it holds an escape sequence.
    explicit ShownLine(const InputLine& written);
    // A line whose shown text is known: none where it is as written.
    ShownLine(const InputLine& written, std::optional<std::string> shown)
        : written_(written), shown_(std::move(shown)) {}

    const InputLine& written() const { return written_; }
    std::string_view text() const { return shown_ ? std::string_view(*shown_) : written_.text(); }
    // Where the line shows other than it is written.
    const std::optional<std::string>& shown_where_other() const { return shown_; }

    // The texts a slice of this line alone holds: a borrowed line's text
    // stays borrowed, as the input outlives the slice; an owned one is
    // copied.
    std::variant<std::string_view, std::string> slice_text() const;
    std::optional<MaybeOwnedText> slice_written_text() const;

private:
    const InputLine& written_;
    std::optional<std::string> shown_;
};

// A line the slicer holds past the call that pushed it, owning its texts.
struct HeldLine {
    InputLine written;
    std::optional<std::string> shown;

    static HeldLine of(const ShownLine& line);
    ShownLine view() const { return ShownLine(written, shown); }
};

}  // namespace zantibrel
