// Judgements about one line of p4 output that most p4 compactors share: echoes, noise, headers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_p4 {

// Judgements about one line of p4 output that most p4 compactors share.

// An echoed command line such as "p4 opened -c 12".
inline bool is_echoed_p4_line(std::string_view trimmed) { return trimmed.starts_with("p4 "); }

// A section title of a change description: "Affected files ...",
// "Differences ...", "Shelved files ...", "Updated files ..." in any case.
bool is_p4_section_title(std::string_view line);

// The kind of the section titles a compaction counts where they stood: the
// lines under a title say what it heads.
inline constexpr std::string_view kP4SectionTitleLines = "p4 section title";

// Calls `visit(line)` with every trimmed line of p4's output but two kinds:
// the echoed command (the first line, when it opens with "p4 "), which the
// caller writes, and a section title, counted in `out` where it stood. p4's
// confirmations and the counts they state ("Change 42 submitted.", "2 files
// reverted.") are visited, as a later "p4 " line is.
template <class Visit>
void for_each_p4_output_line(std::string_view text, JoinedLines& out, Visit&& visit) {
    bool first = true;
    for_each_trimmed_line(text, [&](std::string_view line) {
        if (std::exchange(first, false) && is_echoed_p4_line(line)) return;
        if (is_p4_section_title(line)) return out.leave_out(kP4SectionTitleLines, line);
        visit(line);
    });
}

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
