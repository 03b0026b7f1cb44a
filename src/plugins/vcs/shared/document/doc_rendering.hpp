// A document written in a tool's notation, and a command parser run into a document.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel {

// A tool's notation for one document line: appends the line's tagged text
// to `out`, with no line feed of its own.
using VcsDocLineRenderer = void (*)(const VcsDocLine& line, std::string& out);

// `lead`, then every line of the document rendered and followed by a line
// feed, without white space at either end; none when nothing is left.
std::optional<std::string> render_doc_lines(const VcsDocument& doc, VcsDocLineRenderer render, std::string_view lead);

// The parser's document of the text rendered as render_doc_lines does; a
// copy of the text when the parser recognised nothing or the rendering
// leaves nothing, so a compaction never answers with less than it was given
// for no reason.
std::string run_doc_parser(const VcsCommandParser& parser, std::string_view text, VcsDocLineRenderer render,
                           std::string_view lead);

}  // namespace zantibrel
