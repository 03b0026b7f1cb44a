// The small text rules the svn command parsers share: status lines, paths, host names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// The small text rules the svn command parsers share. Each reads borrowed
// text and keeps nothing.

// The text without every `c` at its start and at its end.
std::string_view without_surrounding(std::string_view text, char c);

// Whether a word of svn output names a working-copy or repository path.
// Subversion's own judgement, stricter on host names and looser on dotted
// names than the other tools'.
bool looks_like_vcs_path(std::string_view text);

// A status line: a one-character code (or two of them, or "R"/"C" with a
// similarity score) before white space, and the path after it, which opens
// as a path may (`opens_like_vcs_path`).
struct SvnStatusLine {
    char status;
    std::string_view path;
};
std::optional<SvnStatusLine> parse_svn_status_line(std::string_view line);

// The document line of a status line: its status character and its path.
VcsDocLine svn_status_path_line(const SvnStatusLine& status);

// The path a line names after `prefix`, without the quotes, colons and full
// stops svn writes around it.
std::optional<std::string> parse_svn_path_after_prefix(std::string_view line, std::string_view prefix);

// The path of "Updating 'src/app':".
std::optional<std::string> parse_svn_update_path(std::string_view line);

// The path between the first two single quotes of a line.
std::optional<std::string> parse_svn_first_quoted_path(std::string_view line);

// "r" and the revision a line names after `prefix` ("Updated to revision
// 12." gives "r12").
std::optional<std::string> parse_svn_revision_line(std::string_view line, std::string_view prefix);

// The last word of the echoed command when the text's first non-blank line is
// that command (`prefix` in lower case, compared ignoring ASCII case).
std::optional<std::string> extract_svn_cmd_target(std::string_view text, std::string_view prefix);

// A diffstat line: per file ("a.c | 3 ++-") or the summary.
bool is_diff_stat_line(std::string_view line);

// "a.c:3" for a file's line, "3 files changed +10 -2" for the summary, else
// the line with its white-space runs collapsed.
std::string compact_diff_stat_line(std::string_view line);

// The count written as the last word before `phrase`, found in the lower-cased
// copy and read from the text it was made from.
std::optional<std::uint64_t> parse_count_before_phrase(std::string_view lower, std::string_view text,
                                                       std::string_view phrase);

// A byte count in K, M, G or T; counts under 1024 as written.
std::optional<std::string> format_svn_size(std::string_view text);

// A clock time without its seconds: "10:30:45" gives "10:30"; a time written
// without seconds ("10:30") stays whole.
std::string strip_svn_seconds(std::string_view text);

// Ends a "Properties on" block: one "PROPS:" line for the target and its
// values, or the target alone when it has none. The target is cleared;
// values without a target wait for the next one.
void flush_svn_prop_block(std::optional<std::string>& target, std::vector<std::string>& values,
                          std::vector<VcsDocLine>& lines);

// The document of a parser that keeps state across lines: a fresh `Walk`
// reads every raw line with its trimmed form, then finishes the document.
template <class Walk>
std::optional<VcsDocument> walk_svn_raw_lines(std::string_view text) {
    Walk walk;
    for_each_output_line(text, [&](std::string_view raw, std::string_view line) { walk.read(raw, line); });
    return walk.finish();
}

// The kind of svn's progress lines ("Updating '.':", "Transmitting file
// data ...", "Committing transaction..."), counted where they stood.
inline constexpr std::string_view kSvnProgressLines = "svn progress";

// Whether a trimmed line is svn's progress at work, which tells nothing once
// the command is done.
bool is_svn_progress_line(std::string_view line);

// `parse_trimmed_lines` for an svn command echoed as `echo`: its first line,
// when it opens with `echo` in any letter case, is the caller's; every other
// line goes to `rule`.
template <class Rule>
std::optional<VcsDocument> parse_svn_lines(std::string_view text, std::string_view echo, Rule&& rule) {
    EchoedCommandLine echoed(echo);
    return parse_trimmed_lines(text, [&](std::string_view line) -> std::optional<VcsDocLine> {
        if (echoed.takes(line)) return std::nullopt;
        return rule(line);
    });
}

}  // namespace zantibrel::vcs_svn
