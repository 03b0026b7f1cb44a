// The line tests and rewrites every cvs compaction pass shares: noise, status, log header, rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_cvs {

// The line tests and rewrites every cvs compaction pass shares. Each takes a
// line already trimmed of white space at both ends.

// Progress and routine messages: "updating " anywhere, "done" alone, the
// "checking in", "cvs tag: tagging", "new directory", "annotations for" and
// "you have no outstanding edits" openings, the "files updated" ending; ASCII
// case ignored.
bool is_cvs_noise_line(std::string_view line);

// "M a.c" as "ST:M a.c": a status letter of "?ACMPRU", one blank, a rest.
std::optional<std::string> format_cvs_status_line(std::string_view line);

// Tabs as blanks, every run of blanks as one, white space at the ends gone.
std::string squeeze_cvs_line(std::string_view line);

// The header fields of an RCS file listing that a compaction drops.
bool is_cvs_log_header_line(std::string_view line);

// A rule of eight or more `rule_char` bytes and nothing else.
bool is_cvs_rule_line(std::string_view line, char rule_char);

// A line a pass must keep although one of its dropping rules would take it:
// cvs writes its errors as "cvs <subcommand>: …" lines and aborts as
// "cvs [commit aborted]: …", which the rules that drop later command lines,
// or every line they do not recognise, would otherwise lose.
bool is_kept_problem_line(std::string_view line);

// The echoed command line rule: the first line that opens with "cvs " goes
// out unchanged, a later one is dropped unless it reports a problem; `rest`
// decides every other line.
template <class Rest>
std::string pass_after_echoed_line(std::string_view text, Rest&& rest) {
    return pass_after_first_command_line(text, "cvs ", [&](std::string_view line, JoinedLines& out) {
        if (!line.starts_with("cvs ")) {
            rest(line, out);
        } else if (is_kept_problem_line(line)) {
            out.add(line);
        }
    });
}

}  // namespace zantibrel::vcs_cvs
