// Lines of version-control output that report trouble.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// Whether a line of a tool's output reports trouble: it holds an error word
// (the kit's one rule: "error", "fatal", "cannot", "conflict", "rejected",
// "not found", …), or "abort", "warning", "unable", "no such" or "not a
// repository" in any ASCII case, or it is svn's numbered error ("svn:
// E155007: …") or cvs's complaint about a file ("nothing known about",
// "is in the way"). A compaction that drops lines keeps these.
bool is_vcs_problem_line(std::string_view line);

// Whether a line, as the tool wrote it (without its line ending), is the
// tool's own report of trouble, by its shape rather than by a word it
// holds: a problem line that opens with a tool's prefix ("svn: ", "brz: ",
// "cvs server: ", "darcs failed", "remote: ", "abort:"), a line that opens with a
// word of trouble ("fatal:", "error:", "CONFLICT (…)", "Permission denied",
// "Automatic merge failed"), the same after any one program's name and ": "
// ("darcs: error: …"), or one of git's refused ref updates
// (" ! [rejected] …"). An indented line (a message, a diff's context) and
// a line that opens with anything else (a blame line, a diff's "+" line, a
// field) are none, whatever words they quote.
bool reports_vcs_trouble(std::string_view line);

// The line with a "!" in front when it holds "conflict", "error:", "failed"
// or "rejected" in any ASCII case, unless it already begins with "!"; any
// other line as it is.
std::string mark_problem_line(std::string_view line);

}  // namespace zantibrel
