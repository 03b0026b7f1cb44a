#include "plugins/plugin_support/tagged_line_restore.hpp"

#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/utils/line_rules.hpp"
#include "plugins/plugin_support/compact_line.hpp"

namespace zantibrel {

std::optional<std::string> restore_tagged_lines(std::string_view text, std::string_view tag,
                                                RestoredLineEndings endings, const TaggedLineRewrite& rewrite) {
    if (text.find(tag) == std::string_view::npos) return std::nullopt;
    const bool as_written = endings == RestoredLineEndings::as_written;
    std::string out;
    out.reserve(text.size());
    bool rewritten = false;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const bool tagged = carries_tag(piece.content, tag);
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
