// The compactors of p4's query commands: fstat, files, users, workspaces, depots and context diffs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel::vcs_p4 {

// The compactors of p4's query commands. Each reads the output line by line
// (trimmed, blank lines and echoed commands skipped), gives the input back
// when it wrote no line, and keeps the echoed command once at the top.

// `p4 fstat`: a file's tagged fields as one line "DF://depot/a.c REV:3
// TYPE:text action:edit"; a field of no value stands by its name.
std::string compact_p4_fstat(std::string_view text);

// The short code of an fstat field ("headRev" gives "REV"); any other name
// is its own code.
std::string_view fstat_field_code(std::string_view name);

// A depot listing: each line with single blanks, the column header dropped.
std::string compact_p4_depot(std::string_view text);

// `p4 workspaces`: each line with single blanks.
std::string compact_p4_workspaces(std::string_view text);

// `p4 users`: each line with single blanks, an address word cut to its local
// part.
std::string compact_p4_users(std::string_view text);

// `p4 files`: "//depot/a.c#3 - edit" gives "M://depot/a.c"; a line with more
// after the action stays.
std::string compact_p4_files(std::string_view text);

// A context diff without the star rules between hunks (layout); its range
// lines stay.
std::string compact_p4_context_diff(std::string_view text);

}  // namespace zantibrel::vcs_p4
