// Judgements about one line of p4 output that most p4 compactors share: echoes, noise, headers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel::vcs_p4 {

// Judgements about one line of p4 output that most p4 compactors share.

// An echoed command line such as "p4 opened -c 12".
inline bool is_echoed_p4_line(std::string_view trimmed) { return trimmed.starts_with("p4 "); }

// Whether a trimmed line is one of the confirmations and progress messages
// p4 prints around the results ("Change 42 submitted.", "Sync completed.",
// "2 files reverted.", a section title such as "Affected files ..."); ASCII
// case does not count.
bool is_p4_noise_line(std::string_view line);

// A section title of a change description: "Affected files ...",
// "Differences ...", "Shelved files ...", "Updated files ..." in any case.
bool is_p4_section_title(std::string_view line);

// What most p4 compactors pass over: an echoed command ("p4 " and its words)
// or a noise line.
bool is_echo_or_noise_p4_line(std::string_view trimmed);

// A diff file header as a short marker: "==== //depot/a.c#3 (text) ===="
// gives "DIFF://depot/a.c", "==== //depot/a.c#1 - //depot/b.c#2 ====
// content" of a two-file diff "DIFF2://depot/a.c - //depot/b.c". None for a
// line that is no header over depot paths.
std::optional<std::string> compact_p4_diff_header(std::string_view line);

// The action a file line reports: "D" (delete), "A" (add), "R" (move) or "M"
// (anything else). Only the words around the depot path count, so a file
// named remove_user.c or address.c decides nothing.
std::string_view p4_action_letter(std::string_view line);

// The text up to its first "#": a depot path without its revision.
std::string_view cut_at_revision(std::string_view text);

}  // namespace zantibrel::vcs_p4
