// Blame and annotate listings: told by their echoed command or by a run of the tool's annotate lines.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// Whether the slice is a blame or annotate listing of the tool, whose lines
// quote the file's source beside the tool's own columns: its echoed command
// is blame, annotate or praise, or two lines in a row have the shape the
// tool writes each annotated line in (git, svn, hg, cvs, bzr, darcs and
// fossil). A listing is told by the tool's columns, never by a word of its
// text, and whatever family the road was chosen for.
bool is_vcs_annotate_listing(VcsKind tool, const std::optional<VcsCommandLine>& echoed, std::string_view text);

}  // namespace zantibrel
