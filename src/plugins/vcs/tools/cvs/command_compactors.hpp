// The compactors of single cvs subcommands: tag, commit, status, unedit and log.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel::vcs_cvs {

// The compactors of single cvs subcommands, each over the whole output with
// its echoed command line. Lines are read trimmed, blank ones skipped, and
// written joined by line feeds; no line gives the empty text.

// cvs tag: "T a.c" as "ST:T a.c", status-letter lines rewritten, cvs's
// notes left out where they stood, every other line as written.
std::string compact_cvs_tag_output(std::string_view text);

// cvs commit: one "CM:path@revision line" per "Checking in" entry, the
// last one too; cvs's notes left out where they stood, every other line as
// written.
std::string compact_cvs_commit_output(std::string_view text);

// cvs status and cvs edit: field names and status texts shortened
// ("Working revision:" "WR:", "Locally Modified" "M").
std::string compact_cvs_status_output(std::string_view text);

// cvs unedit: "You have no outstanding edits to x" as "No edits: x".
std::string compact_cvs_unedit_output(std::string_view text);

// cvs log: rules, noise and RCS header fields dropped, revision fields squeezed.
std::string compact_cvs_log_output(std::string_view text);

}  // namespace zantibrel::vcs_cvs
