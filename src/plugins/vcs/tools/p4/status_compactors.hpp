// The compactors of p4's per-file status reports: opened, sync, integrate, move, copy, file actions.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_p4 {

// The compactors of p4's per-file status reports. Each reads the output line
// by line (trimmed, blank lines skipped), passes over echoed commands and
// noise, writes a file line as "{letter}:{depot path}" and keeps the echoed
// command once at the top.

// `p4 opened`: "//depot/a.c#3 - edit default change (text)" gives
// "M://depot/a.c".
std::string compact_p4_opened(std::string_view text);

// One opened entry, a depot path and its action word ("//depot/a.c#3 -
// edit"): "M://depot/a.c"; the bare path when no action word ends it.
std::string compact_p4_opened_entry(std::string_view entry);

// `p4 sync`: "//depot/a.c#3 - updating /ws/a.c" gives "M://depot/a.c". The
// empty text when only echoes and noise were printed.
std::string compact_p4_sync(std::string_view text);

// `p4 edit`, `add`, `delete`: "//depot/a.c#3 - opened for edit" gives
// "M://depot/a.c#3" (the exact phrases only).
std::string compact_p4_file_actions(std::string_view text);

// The same without the echoed command put back.
std::string compact_p4_file_action_lines(std::string_view text);

// `p4 copy` and `integrate`: "//depot/dev/a.c#1 -> //depot/main/a.c#4"
// gives "C://depot/dev/a.c -> //depot/main/a.c"; without the echoed command.
std::string compact_p4_copy_cmd(std::string_view text);

// The same with the echoed command kept once at the top.
std::string compact_p4_integrate(std::string_view text);

// `p4 move`: "//depot/new.c#1 - moved from //depot/old.c#3" gives
// "R://depot/new.c <- //depot/old.c#3".
std::string compact_p4_move_cmd(std::string_view text);

// What no other status compactor claims: diff file headers as markers,
// unified file-name lines and noise dropped, tagged lines untagged; the
// first echoed command stays where it stands. A noise line that reports a
// problem ("1 conflict remaining") is kept: the report must not lose it.
std::string compact_p4_status_lines(std::string_view text);

}  // namespace zantibrel::vcs_p4
