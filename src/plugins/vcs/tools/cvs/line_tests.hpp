// The line tests and rewrites every cvs compaction pass shares: noise, status, log header, rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_cvs {

// The line tests and rewrites every cvs compaction pass shares. Each takes a
// line already trimmed of white space at both ends.

// The kind of cvs's routine notes, counted where they stood.
inline constexpr std::string_view kCvsNoteLines = "cvs note";

// cvs's notes of its walk and its routine messages: a directory note ("cvs
// update: Updating src", "cvs status: Examining .", "cvs server: Diffing
// ."), "done" alone, and the "checking in", "new directory", "annotations
// for" and "you have no outstanding edits" openings; ASCII case ignored.
bool is_cvs_noise_line(std::string_view line);

// "M a.c" as "ST:M a.c": a status letter of "?ACMPRU", one blank, a rest.
std::optional<std::string> format_cvs_status_line(std::string_view line);

// Tabs as blanks, every run of blanks as one, white space at the ends gone.
std::string squeeze_cvs_line(std::string_view line);

// A rule of eight or more `rule_char` bytes and nothing else.
bool is_cvs_rule_line(std::string_view line, char rule_char);

// The echoed command line rule: the first line that opens with "cvs " goes
// out unchanged; `rest` decides every other line, a later "cvs " line too.
template <class Rest>
std::string pass_after_echoed_line(std::string_view text, Rest&& rest) {
    return pass_after_first_command_line(text, "cvs ", rest);
}

}  // namespace zantibrel::vcs_cvs
