// The lines of unified-diff hunks, the user's content, walked apart from the tool's own output lines.
#pragma once

#include <string>
#include <string_view>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/document/hunk_line_tracker.hpp"

// The lines of a unified-diff hunk are the user's content: once a hunk header
// has announced its counts, the header and its added, removed and context
// lines (blank ones included) are read as written and no pass that shortens
// the tools' own framing ever rewrites them.
namespace zantibrel {

// Calls `hunk_line(raw)` for every line of a hunk, header included, as
// written, without its line ending (and the carriage returns at its end), and
// `visit(raw, line)` as `for_each_output_line` does for every other line that
// is not blank.
template <class Visit, class HunkLine>
void for_each_output_or_hunk_line(std::string_view text, Visit&& visit, HunkLine&& hunk_line) {
    HunkLines hunks;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view raw = without_trailing_carriage_returns(piece.content);
        if (hunks.step(raw)) return hunk_line(raw);
        const std::string_view line = trim_unicode_space(raw);
        if (!line.empty()) visit(raw, line);
    });
}

// Whether some line of the text belongs to a hunk.
inline bool holds_hunk_line(std::string_view text) {
    HunkLines hunks;
    return any_line_content(text, [&](std::string_view line) { return hunks.step(line); });
}

// The text with `rewrite` (a text in, a text out) applied to every stretch
// of whole lines outside the hunks; the hunks' lines, with their line
// endings, stay as they were. A text without hunks is rewritten whole.
template <class Rewrite>
std::string rewrite_outside_hunks(std::string text, Rewrite&& rewrite) {
    if (!holds_hunk_line(text)) return rewrite(std::move(text));
    std::string out;
    out.reserve(text.size());
    HunkLines hunks;
    std::size_t stretch = 0;
    bool in_hunk = false;
    const auto close_stretch = [&](std::size_t end) {
        const std::string_view part = std::string_view(text).substr(stretch, end - stretch);
        if (in_hunk) {
            out.append(part);
        } else if (!part.empty()) {
            out.append(rewrite(std::string(part)));
        }
        stretch = end;
    };
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const bool hunk = hunks.step(piece.content);
        if (hunk == in_hunk) return;
        close_stretch(static_cast<std::size_t>(piece.raw.data() - text.data()));
        in_hunk = hunk;
    });
    close_stretch(text.size());
    return out;
}

}  // namespace zantibrel
