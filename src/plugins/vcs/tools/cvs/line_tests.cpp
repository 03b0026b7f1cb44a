// The line tests and rewrites every cvs compaction pass shares: noise, status, log header, rules.
#include "plugins/vcs/tools/cvs/line_tests.hpp"

#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"

namespace zantibrel::vcs_cvs {

namespace {

// "cvs update: Updating src", "cvs server: Examining .": cvs names the
// directory its walk enters, after its program and subcommand; a line that
// reports trouble ("Updating . failed") is none.
bool is_directory_note(std::string_view line) {
    if (!starts_with_ignoring_ascii_case(line, "cvs ") || is_vcs_problem_line(line)) return false;
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos || line.find(' ', 4) < colon) return false;
    const std::string_view note = line.substr(colon + 2);
    const std::size_t verb_end = note.find(' ');
    return verb_end != std::string_view::npos && verb_end > 3 && is_ascii_upper(note.front()) &&
           note.substr(0, verb_end).ends_with("ing");
}

}  // namespace

bool is_cvs_noise_line(std::string_view line) {
    static constexpr std::string_view kOpenings[] = {"checking in", "new directory", "annotations for",
                                                     "you have no outstanding edits"};
    return is_directory_note(line) || equals_ignoring_ascii_case(line, "done") ||
           starts_with_any_ignoring_ascii_case(line, kOpenings);
}

std::optional<std::string> format_cvs_status_line(std::string_view line) {
    static constexpr std::string_view kLetters = "?ACMPRU";
    line = trim_unicode_space(line);
    if (line.size() < 2 || kLetters.find(line[0]) == std::string_view::npos || line[1] != ' ') return std::nullopt;
    const std::string_view rest = trim_unicode_space(line.substr(2));
    if (rest.empty()) return std::nullopt;
    std::string out = "ST:";
    out.reserve(out.size() + 2 + rest.size());
    out += line[0];
    out += ' ';
    out += rest;
    return out;
}

std::string squeeze_cvs_line(std::string_view line) {
    // Trimmed first, the line opens and closes with no blank or tab to squeeze.
    line = trim_unicode_space(line);
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        const char blank_or_byte = c == '\t' ? ' ' : c;
        if (blank_or_byte == ' ' && !out.empty() && out.back() == ' ') continue;
        out += blank_or_byte;
    }
    return out;
}

bool is_cvs_rule_line(std::string_view line, char rule_char) {
    return line.size() >= 8 && std::all_of(line.begin(), line.end(), [&](char c) { return c == rule_char; });
}

}  // namespace zantibrel::vcs_cvs
