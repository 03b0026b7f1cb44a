#include "plugins/plugin_support/tagged_line_restore.hpp"

#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/utils/line_rules.hpp"
#include "plugins/plugin_support/compact_line.hpp"

namespace zantibrel {

std::optional<std::string> restore_tagged_lines(std::string_view text, std::string_view tag,
                                                RestoredLineEndings endings, const TaggedLineRewrite& rewrite) {
    if (text.find(tag) == std::string_view::npos) return std::nullopt;
    const bool every_line_lf = endings == RestoredLineEndings::lf_without_cr;
    std::string out;
    out.reserve(text.size());
    bool rewritten = false;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const bool tagged = carries_tag(piece.content, tag);
        rewritten = rewritten || tagged;
        if (tagged) {
            out += rewrite(piece.content);
        } else {
            out += every_line_lf ? piece.content : piece.raw;
        }
        if (every_line_lf || (tagged && endings == RestoredLineEndings::lf_on_tagged_lines)) {
            out += '\n';
        } else if (tagged) {
            out += piece.raw.substr(piece.content.size());
        }
        ensure_within_restore_bound(out.size());
    });
    if (!every_line_lf && !rewritten) return std::nullopt;
    return out;
}

}  // namespace zantibrel
