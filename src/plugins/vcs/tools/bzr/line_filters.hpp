// The bzr line tests and per-command filters: status letters, noise, pull, push, merge, commit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel::vcs_bzr {

// The line tests and per-command filters of the bzr compactors. Lines come
// trimmed; a filter reads its text's trimmed, non-blank lines and writes the
// lines it keeps joined by line feeds (the empty text when it keeps none).

// The kind of bzr's routine notes, counted where they stood.
inline constexpr std::string_view kBzrNoteLines = "bzr note";

// bzr's progress and hint openings ("Committing to: /src/trunk/", "To push
// to a branch, use:"), ASCII case ignored. A result and the counts it states
// ("Pulled 3 revisions.", "All changes applied successfully.") are none, and
// so is a command line ("bzr push lp:x"), which stands where it stood.
bool is_bzr_noise_line(std::string_view line);

// "modified: a.c" or "added a.c" as "ST:M a.c" or "ST:A a.c"; the change word
// in any ASCII case, the path as written.
std::optional<std::string> bzr_change_to_status_line(std::string_view line);

std::string compact_bzr_pull(std::string_view text);
std::string compact_bzr_push(std::string_view text);
std::string compact_bzr_merge(std::string_view text);
std::string compact_bzr_commit(std::string_view text);
std::string compact_bzr_revert(std::string_view text);

// bzr status and bzr resolve: change lines and short "M  a.c" lines as status
// lines, the echoed command kept once.
std::string compact_bzr_status_lines(std::string_view text);

}  // namespace zantibrel::vcs_bzr
