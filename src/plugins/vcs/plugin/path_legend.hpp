// The "$P{n}" path placeholders settled: rare ones written back, the rest defined in a legend.
#pragma once

#include <string>

#include "core/plugin_interface/plugin_context.hpp"

namespace zantibrel {

// Settles the "$P{n}" path placeholders of a compacted text: those used
// fewer times than the path optimizer's settings ask for are written back
// as their paths; the others are listed once in a "[paths] $P3=/src/lib"
// legend (second, after an echoed command line, else first), and
// depot-style paths ("//depot/...") that equal or extend a listed path take
// its placeholder. When the legend does not make the text shorter, the text
// comes back with every listed placeholder written out instead. Paths are
// read whole from the context's dictionary manager; without one the text is
// unchanged.
std::string compact_vcs_paths(std::string text, const PluginContext& context);

}  // namespace zantibrel
