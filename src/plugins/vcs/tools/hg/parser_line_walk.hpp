// The walk of the hg command parsers over their output, line by line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_hg {

// One line of hg output as the command parsers read it.
struct HgLine {
    std::string_view raw;    // as cut from the text, without its trailing carriage returns
    std::string_view text;   // without white space at its ends, but as written in a hunk
    bool hunk_line = false;  // a line of a diff hunk, its header included: content, to keep as written
};

// What the walk does with a line that is blank once trimmed.
enum class HgBlankLines {
    skip,
    hand_on,  // to the rules as well: in a diff a lone blank is an empty context line
};

// Appends a line kept as text.
inline void append_raw(std::vector<VcsDocLine>& lines, std::string text) {
    lines.emplace_back(VcsDocLine::Raw{std::move(text)});
}

// Whether the line is "hg " and the subcommand, a whole word, in any ASCII
// case, with its arguments or not: the command echoed above its output
// ("hg tag v1.0"; "hg tags" is none).
bool is_hg_echo_line(std::string_view line, std::string_view subcommand);

// The way every hg parser but the changeset-record ones reads its input:
// each line that is not blank (unless blank lines are handed on) goes to
// `rules`, which appends what it makes of the line to the list (`leave_out`
// counts a line where it stood); the lines collected make the document. The
// first line that is not blank, when it is the echoed "hg {subcommand}"
// (none when the subcommand is empty), is the caller's.
template <class Rules>
std::optional<VcsDocument> parse_hg_lines(std::string_view text, std::string_view subcommand, Rules&& rules,
                                          HgBlankLines blank_lines = HgBlankLines::skip) {
    std::vector<VcsDocLine> lines;
    HunkLines hunks;
    bool first = true;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view raw = without_trailing_carriage_returns(piece.content);
        const bool hunk_line = hunks.step(raw);
        const HgLine line{raw, hunk_line ? raw : trim_unicode_space(raw), hunk_line};
        if (line.text.empty() && blank_lines == HgBlankLines::skip) return;
        const bool echo = first && !subcommand.empty() && is_hg_echo_line(line.text, subcommand);
        first = first && line.text.empty();
        if (!echo) rules(line, lines);
    });
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_hg
