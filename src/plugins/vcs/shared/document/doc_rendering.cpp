// A document written in a tool's notation, and a command parser run into a document.
#include "plugins/vcs/shared/document/doc_rendering.hpp"

#include "base/utils/unicode_space.hpp"
#include "base/utils/line_rules.hpp"
#include "plugins/vcs/shared/document/hunk_line_tracker.hpp"

namespace zantibrel {
namespace {

// Whether the last line of the text belongs to a hunk.
bool ends_with_hunk_line(std::string_view text) {
    HunkLines hunks;
    bool last = false;
    for_each_line_piece(text, [&](const LinePiece& piece) { last = hunks.step(piece.content); });
    return last;
}

// Where the rendered text ends: after its last character that is no blank,
// but a hunk's last line, a blank context line included, is the user's
// content and ends as written.
std::size_t rendered_end(std::string_view out, std::string_view kept) {
    if (ends_with_hunk_line(out)) return out.size() - 1;
    return static_cast<std::size_t>(kept.data() - out.data()) + kept.size();
}

}  // namespace

std::optional<std::string> render_doc_lines(const VcsDocument& doc, VcsDocLineRenderer render, std::string_view lead) {
    std::string out(lead);
    for (const VcsDocLine& line : doc.lines) {
        render(line, out);
        out.push_back('\n');
    }
    const std::string_view kept = trim_unicode_space(out);
    if (kept.empty()) return std::nullopt;
    const auto start = static_cast<std::size_t>(kept.data() - out.data());
    out.erase(rendered_end(out, kept));
    out.erase(0, start);
    return out;
}

std::string run_doc_parser(const VcsCommandParser& parser, std::string_view text, VcsDocLineRenderer render,
                           std::string_view lead) {
    const std::optional<VcsDocument> doc = parser.parse(text);
    if (!doc) return std::string(text);
    std::optional<std::string> rendered = render_doc_lines(*doc, render, lead);
    if (!rendered) return std::string(text);
    return std::move(*rendered);
}

}  // namespace zantibrel
