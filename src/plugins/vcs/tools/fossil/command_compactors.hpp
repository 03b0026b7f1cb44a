// The fossil per-command compactors: timeline, status, undo, sync, stash, merge.
#pragma once

#include <string>
#include <string_view>

// The fossil per-command compactors: each reads the lines that are not
// blank, without white space at their ends, and keeps what matters of one
// fossil command's output, joined with line feeds.
namespace zantibrel::vcs_fossil {

// fossil timeline and log: "[hash] date time [user] comment" and
// "date user hash comment" entries as "@hash date… OW:@user comment".
std::string compact_fossil_timeline(std::string_view text);

// fossil status and changes: change words as "ST:" lines, "M  path" as
// "M:path", the checkout summary counted where it stood.
std::string compact_fossil_status_lines(std::string_view text);

// fossil undo: "REVERT:@version" for each reverted version, fossil's notes
// counted, every other line as written.
std::string compact_fossil_undo(std::string_view text);

// fossil sync: the command and the counts it reports, fossil's notes
// counted.
std::string compact_fossil_sync(std::string_view text);

// fossil stash and merge: progress lines counted where they stood.
std::string compact_fossil_stash(std::string_view text);
std::string compact_fossil_merge(std::string_view text);

}  // namespace zantibrel::vcs_fossil
