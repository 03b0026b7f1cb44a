#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// One line of a text cut after every line feed.
struct LinePiece {
    std::string_view raw;      // the piece with its line ending
    std::string_view content;  // without the line feed and one carriage return before it
    bool has_cr = false;       // a carriage return was taken off the end
    bool has_lf = false;       // the piece ended with a line feed
};

// Calls fn for every piece of text, in order. The last piece may lack a line
// feed (a carriage return at its end is still taken off the content); a final
// line feed opens no empty last piece, and the empty text has no piece.
template <typename Fn>
void for_each_line_piece(std::string_view text, Fn&& fn) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        LinePiece piece;
        piece.raw = text.substr(start, end - start);
        piece.content = piece.raw;
        piece.has_lf = lf != std::string_view::npos;
        if (piece.has_lf) piece.content.remove_suffix(1);
        piece.has_cr = piece.content.ends_with('\r');
        if (piece.has_cr) piece.content.remove_suffix(1);
        fn(piece);
        start = end;
    }
}

// What a terminal shows of a line rewritten in place: the part after its last
// carriage return (the whole line when it holds none).
inline std::string_view after_last_carriage_return(std::string_view line) {
    const std::size_t cr = line.rfind('\r');
    return cr == std::string_view::npos ? line : line.substr(cr + 1);
}

}  // namespace zantibrel
