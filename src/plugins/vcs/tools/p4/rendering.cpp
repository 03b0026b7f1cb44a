// A p4 document written in its printed form, and a p4 command parser run into it.
#include "plugins/vcs/tools/p4/rendering.hpp"

#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"

namespace zantibrel::vcs_p4 {

void fmt_p4_doc_line_ref(const VcsDocLine& line, std::string& out) { render_p4_doc_line(line, out); }

void append_p4_doc_lines(std::span<const VcsDocLine> lines, std::string& out) {
    for (const VcsDocLine& line : lines) {
        fmt_p4_doc_line_ref(line, out);
        out.push_back('\n');
    }
}

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    return run_doc_parser(parser, text, render_p4_doc_line, "");
}

}  // namespace zantibrel::vcs_p4
