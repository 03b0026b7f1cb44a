// A document written in a tool's notation, and a command parser run into a document.
#include "plugins/vcs/shared/document/doc_rendering.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

std::optional<std::string> render_doc_lines(const VcsDocument& doc, VcsDocLineRenderer render, std::string_view lead) {
    std::string out(lead);
    for (const VcsDocLine& line : doc.lines) {
        render(line, out);
        out.push_back('\n');
    }
    const std::string_view kept = trim_unicode_space(out);
    if (kept.empty()) return std::nullopt;
    const auto start = static_cast<std::size_t>(kept.data() - out.data());
    out.erase(start + kept.size());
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
