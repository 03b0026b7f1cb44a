// A p4 document written in its printed form, and a p4 command parser run into it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_p4 {

// A line of a p4 document in its printed form, appended to `out`.
void fmt_p4_doc_line_ref(const VcsDocLine& line, std::string& out);

// Every line in its printed form, each followed by a line feed.
void append_p4_doc_lines(std::span<const VcsDocLine> lines, std::string& out);

// The parser's document over the text, printed one line each and trimmed;
// the text unchanged when the parser recognises nothing.
std::string process_parser(const VcsCommandParser& parser, std::string_view text);

}  // namespace zantibrel::vcs_p4
