// The tool whose own record (log, status, merge, annotate) opens a text, by its first lines.
#pragma once

#include <string_view>

#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// The tool whose own record opens the text: the line, or the two lines, with
// which each record of its log, status, merge or annotate output begins.
// Output shown without the command that printed it starts so, and so does
// every later paragraph of a log cut at its blank lines, although such a
// first line reads as a command of some other program. An svn log paragraph
// opens with the message of the record before it, so an svn record counts
// wherever its separator and header stand. Unknown when no record is found.
VcsKind vcs_kind_of_opening_record(std::string_view text);

}  // namespace zantibrel
