// Every way this system cuts a text into lines, one rule per name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// Every way this system cuts a text into lines lives here, one rule per
// name. In all of them a line feed ends a line, a final line feed opens no
// empty last line, and the empty text has no line; they differ only in what
// they do with carriage returns.

// One line of a text cut after every line feed.
struct LinePiece {
    std::string_view raw;      // the piece with its line ending
    std::string_view content;  // without the line feed and one carriage return before it
    bool has_cr = false;       // a carriage return was taken off the end
    bool has_lf = false;       // the piece ended with a line feed
};

// The piece whose raw text is `raw`: up to and with its line feed where
// `has_lf`, else the rest of the text.
inline LinePiece line_piece_of_raw(std::string_view raw, bool has_lf) {
    LinePiece piece;
    piece.raw = raw;
    piece.content = raw;
    piece.has_lf = has_lf;
    if (has_lf) piece.content.remove_suffix(1);
    piece.has_cr = piece.content.ends_with('\r');
    if (piece.has_cr) piece.content.remove_suffix(1);
    return piece;
}

// The piece of text that starts at `start` (before the text's end).
inline LinePiece line_piece_at(std::string_view text, std::size_t start) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    return line_piece_of_raw(text.substr(start, end - start), lf != std::string_view::npos);
}

// Calls fn for every piece of text, in order. The last piece may lack a line
// feed (a carriage return at its end is still taken off the content).
template <typename Fn>
void for_each_line_piece(std::string_view text, Fn&& fn) {
    for (std::size_t start = 0; start < text.size();) {
        const LinePiece piece = line_piece_at(text, start);
        fn(piece);
        start += piece.raw.size();
    }
}

// Whether `holds` is true of the content of some piece of text, cut as
// for_each_line_piece cuts it; no piece after the first that holds is read.
template <typename Pred>
bool any_line_content(std::string_view text, Pred&& holds) {
    for (std::size_t start = 0; start < text.size();) {
        const LinePiece piece = line_piece_at(text, start);
        if (holds(piece.content)) return true;
        start += piece.raw.size();
    }
    return false;
}

// One line found by a cursor rule below, and where the next one starts.
struct LineCut {
    std::string_view line;  // without its ending
    std::size_t next = 0;
    bool has_lf = false;
};

// Line feed or carriage return + line feed end a line; a carriage return
// without a line feed after it (at the very end) stays in the line.
std::optional<LineCut> next_line_crlf_or_lf(std::string_view text, std::size_t pos);

// A line feed ends a line, and one carriage return is dropped from the end of
// every line, also from a last line without a line feed.
std::optional<LineCut> next_line_dropping_final_cr(std::string_view text, std::size_t pos);

// Line feed or carriage return + line feed end a line; after the last line
// feed of the text (at `last_lf`, npos when there is none), a lone carriage
// return ends a line too (progress output that redraws itself).
std::optional<LineCut> next_line_lone_cr_after_last_lf(std::string_view text, std::size_t pos, std::size_t last_lf);

// The lines of a text by the line-feed-or-CRLF rule.
std::vector<std::string_view> split_lines_crlf_or_lf(std::string_view text);
// The lines of a text as for_each_line_piece gives their content: one
// carriage return dropped from the end of every line, the last included.
std::vector<std::string_view> split_lines_dropping_final_cr(std::string_view text);

// Appends the line and a line feed to end it.
inline void append_line(std::string& out, std::string_view line) {
    out += line;
    out += '\n';
}

// The parts with the separator between each two, none at either end,
// written into room for all of them taken once.
template <typename Parts>
std::string join_with(const Parts& parts, std::string_view separator) {
    std::size_t size = 0;
    for (const auto& part : parts) size += std::string_view(part).size() + separator.size();
    std::string out;
    out.reserve(size);
    bool first = true;
    for (const auto& part : parts) {
        if (!first) out += separator;
        out += part;
        first = false;
    }
    return out;
}

// The lines joined with single line feeds, none after the last.
template <typename Lines>
std::string join_lines(const Lines& lines) {
    return join_with(lines, "\n");
}

}  // namespace zantibrel
