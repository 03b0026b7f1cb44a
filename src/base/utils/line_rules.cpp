// Cutting a text into lines: the line feed, the final carriage return, and each named rule.

#include "base/utils/line_rules.hpp"

namespace zantibrel {

namespace {

// The line from pos up to the next line feed (or the end), its ending not yet
// taken off.
LineCut cut_at_line_feed(std::string_view text, std::size_t pos) {
    const std::size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) return {text.substr(pos), text.size(), false};
    return {text.substr(pos, lf - pos), lf + 1, true};
}

void drop_final_cr(LineCut& cut) {
    if (cut.line.ends_with('\r')) cut.line.remove_suffix(1);
}

}  // namespace

std::optional<LineCut> next_line_crlf_or_lf(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return std::nullopt;
    LineCut cut = cut_at_line_feed(text, pos);
    if (cut.has_lf) drop_final_cr(cut);
    return cut;
}

std::optional<LineCut> next_line_dropping_final_cr(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return std::nullopt;
    LineCut cut = cut_at_line_feed(text, pos);
    drop_final_cr(cut);
    return cut;
}

std::optional<LineCut> next_line_lone_cr_after_last_lf(std::string_view text, std::size_t pos, std::size_t last_lf) {
    if (pos >= text.size()) return std::nullopt;
    if (last_lf != std::string_view::npos && pos <= last_lf) return next_line_crlf_or_lf(text, pos);
    const std::size_t cr = text.find('\r', pos);
    if (cr == std::string_view::npos) return LineCut{text.substr(pos), text.size(), false};
    return LineCut{text.substr(pos, cr - pos), cr + 1, false};
}

std::vector<std::string_view> split_lines_crlf_or_lf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        lines.push_back(cut->line);
    }
    return lines;
}

std::vector<std::string_view> split_lines_dropping_final_cr(std::string_view text) {
    std::vector<std::string_view> lines;
    for_each_line_piece(text, [&](const LinePiece& piece) { lines.push_back(piece.content); });
    return lines;
}

}  // namespace zantibrel
