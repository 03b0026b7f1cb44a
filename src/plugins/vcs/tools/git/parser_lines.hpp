// A git command parser's one pass over the trimmed lines, and the word helpers its walks use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <string_view>

#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// A parser's one pass: the walk reads every trimmed line in order and then
// hands over the document lines it made. The lines of a diff hunk come as
// written: through `read_hunk_line` to a walk that keeps hunks, to `read`
// for any other walk (a line left empty skipped).
template <class Walk>
std::optional<VcsDocument> parse_lines_with(std::string_view text, Walk walk) {
    for_each_output_or_hunk_line(
        text, [&](std::string_view, std::string_view line) { walk.read(line); },
        [&](std::string_view body) {
            if constexpr (requires { walk.read_hunk_line(body); }) {
                walk.read_hunk_line(body);
            } else if (!body.empty()) {
                walk.read(body);
            }
        });
    return to_doc_if_any(std::move(walk).finish());
}

// A word of git's output ends at a blank: ids, subjects and annotations are
// written with single blanks between them.
inline std::size_t first_blank(std::string_view text) { return text.find(' '); }

// The text before the first blank; all of it when there is none.
inline std::string_view before_first_blank(std::string_view text) { return text.substr(0, first_blank(text)); }

// The text after the first blank; empty when there is none.
inline std::string_view after_first_blank(std::string_view text) {
    const std::size_t blank = first_blank(text);
    return blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
}

// Appends one part of a one-line summary, after a blank when the line holds
// something already; an empty part adds nothing.
inline void append_summary_part(std::string& line, std::string_view part) {
    if (part.empty()) return;
    if (!line.empty()) line += ' ';
    line += part;
}

}  // namespace zantibrel::vcs_git
