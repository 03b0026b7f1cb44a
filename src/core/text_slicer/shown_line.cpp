// A line as the slicer reads it and as it was written.

#include "core/text_slicer/shown_line.hpp"

#include "base/utils/ansi.hpp"

namespace zantibrel {

namespace {

// Works out a line's shown text and keeps a copy only where it differs from the written one, so an
// empty optional means "as written" in both ShownLine and HeldLine.
std::optional<std::string> shown_if_other(std::string_view written) {
    std::string storage;
    const std::string_view shown = shown_text(written, storage);
    // Length alone tells a change, as showing a line only takes bytes off.
    if (shown.size() == written.size()) return std::nullopt;
    return storage;
}

std::variant<std::string_view, std::string> kept_text(const MaybeOwnedText& text) {
    if (text.is_owned()) return std::string(text.text());
    return text.text();
}

}  // namespace

// `written_` is a reference, so the InputLine must outlive this object.
ShownLine::ShownLine(const InputLine& written) : written_(written), shown_(shown_if_other(written.text())) {}

std::variant<std::string_view, std::string> ShownLine::slice_text() const {
    if (shown_) return *shown_;
    return kept_text(written_.content);
}

std::optional<MaybeOwnedText> ShownLine::slice_written_text() const {
    if (!shown_) return std::nullopt;
    if (written_.content.is_owned()) return MaybeOwnedText(std::string(written_.text()));
    return MaybeOwnedText(written_.text());
}

HeldLine HeldLine::of(const ShownLine& line) {
    const InputLine& written = line.written();
    // Even a borrowed text is copied, so the held line no longer depends on the pushed one.
    return {InputLine{MaybeOwnedText(std::string(written.text())), written.byte_offset, written.line_number,
                      written.source},
            line.shown_where_other()};
}

}  // namespace zantibrel
