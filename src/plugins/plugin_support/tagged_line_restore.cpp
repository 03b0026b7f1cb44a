#include "plugins/plugin_support/tagged_line_restore.hpp"

#include <algorithm>

#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/utils/line_rules.hpp"
#include "plugins/plugin_support/compact_line.hpp"

namespace zantibrel {

namespace {

// Whether the tag occurs where it could start a compact line: followed by
// "|" or by the end of a line. "$PYTHONPATH" holds no "$PY" tag.
bool holds_tag(std::string_view text, std::string_view tag) {
    for (std::size_t at = text.find(tag); at != std::string_view::npos; at = text.find(tag, at + 1)) {
        const std::size_t after = at + tag.size();
        if (after == text.size() || text[after] == '|' || text[after] == '\n' || text[after] == '\r') return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> restore_tagged_lines(std::string_view text, std::string_view tag,
                                                RestoredLineEndings endings, const TaggedLineRewrite& rewrite) {
    return restore_tagged_lines(text, std::span<const std::string_view>(&tag, 1), endings, rewrite);
}

std::optional<std::string> restore_tagged_lines(std::string_view text, std::span<const std::string_view> tags,
                                                RestoredLineEndings endings, const TaggedLineRewrite& rewrite) {
    if (std::none_of(tags.begin(), tags.end(), [text](std::string_view tag) { return holds_tag(text, tag); })) {
        return std::nullopt;
    }
    const bool as_written = endings == RestoredLineEndings::as_written;
    std::string out;
    out.reserve(text.size());
    bool rewritten = false;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const bool tagged = std::any_of(tags.begin(), tags.end(),
                                        [&piece](std::string_view tag) { return carries_tag(piece.content, tag); });
        rewritten = rewritten || tagged;
        if (tagged) {
            out += rewrite(piece.content);
        } else {
            out += as_written ? piece.raw : piece.content;
        }
        if (!as_written) {
            out += '\n';
        } else if (tagged) {
            out += piece.raw.substr(piece.content.size());
        }
        ensure_within_restore_bound(out.size());
    });
    if (as_written && !rewritten) return std::nullopt;
    return out;
}

}  // namespace zantibrel
