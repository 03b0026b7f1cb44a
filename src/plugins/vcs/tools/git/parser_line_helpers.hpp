// Line tests and collectors the git command parsers share: hints, errors, status codes, ref updates.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// Line tests and collectors the git command parsers share. A line handed to
// a test is already trimmed and not blank.

// "fatal: x" -> "!fatal:x", "error: x" -> "!error:x", a content conflict to
// "!CONFLICT:" and the path after "Merge conflict in ", any other CONFLICT
// line whole after a "!"; any other line as it is.
std::string normalize_error_line(std::string_view line);

// Whether a short-status entry's text names a path: it holds a slash or a
// backslash, or ends in ".rs", ".md" or ".txt" (any letter case).
bool looks_like_status_path(std::string_view text);

// One entry of git's short status: its first code letter and its path.
struct ShortStatusEntry {
    std::string letter;  // one character as UTF-8
    std::string path;
    friend bool operator==(const ShortStatusEntry&, const ShortStatusEntry&) = default;
};

// A short-status line ("MM src/x.rs", "D docs/a") whose path passes
// `looks_like_status_path`; none otherwise.
std::optional<ShortStatusEntry> parse_short_status_line(std::string_view line);

// A line written in git's short-status form whatever its path looks like:
// one or two code letters of "MADRCUT?!" (the second may be a blank), a
// blank, then the path; none otherwise.
std::optional<ShortStatusEntry> parse_short_status_form(std::string_view line);

// A report whose every line stands as written (a pull's, a push's or a
// fetch's: "a1b2c3d..e4f5a6b  main -> origin/main", "! [rejected] main ->
// main (fetch first)"), read as `parse_git_lines` reads: hints and transfer
// progress counted, each progress phase's last state kept.
std::optional<VcsDocument> parse_git_report_lines(std::string_view text);

}  // namespace zantibrel::vcs_git
