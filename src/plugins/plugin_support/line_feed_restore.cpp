#include "plugins/plugin_support/line_feed_restore.hpp"

#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/utils/line_rules.hpp"

namespace zantibrel {

std::string rewrite_each_line(std::string_view text, const LineRestore& rewrite) {
    std::string out;
    out.reserve(text.size() + 1);
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (std::optional<std::string> rewritten = rewrite(piece.content)) {
            out += *rewritten;
        } else {
            out += piece.content;
        }
        out += '\n';
        ensure_within_restore_bound(out.size());
    });
    return out;
}

std::optional<std::string> restore_lines_ending_with_lf(std::string_view text, std::string_view marker,
                                                        const LineRestore& restore) {
    if (text.find(marker) == std::string_view::npos) return std::nullopt;
    return rewrite_each_line(text, restore);
}

}  // namespace zantibrel
