// Whether a plugin's compact form of a slice keeps the indentation of the slice's lines.
#pragma once

#include <string_view>

#include "core/plugin_interface/plugin_output.hpp"

namespace zantibrel {

// The blanks and tabs that open every non-blank line of the text; empty
// where one line opens without them.
std::string_view common_indentation(std::string_view text);

// Whether the output keeps the indentation every non-blank line of the slice
// opens with: no line its texts write is a line of the slice moved off it
// (lines of the form's own, markers and summaries, are not judged). A
// section of an indented document cut off at a blank line (a YAML mapping
// under its parent key, a docstring's fields) read and written again by a
// plugin would otherwise come back at the margin, another document.
bool keeps_common_indentation(std::string_view slice_text, const PluginOutput& output);

// Whether every line of `form` that is a line of the slice, past their
// indentation, keeps an indentation that line has in the slice. Where a
// document's shape is its indentation (YAML), a form that moves one of its
// lines changes what the line belongs to.
bool keeps_every_line_indentation(std::string_view slice_text, std::string_view form);

}  // namespace zantibrel
