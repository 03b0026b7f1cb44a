// The line piece that holds a given byte, and whether some line holding a mark fits a test.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/utils/line_rules.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

// The piece of text, cut as for_each_line_piece cuts it, that holds the byte
// at `at` (before the text's end): the line a found word stands on.
inline LinePiece line_piece_around(std::string_view text, std::size_t at) {
    const std::size_t feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    return line_piece_at(text, feed == std::string_view::npos ? 0 : feed + 1);
}

// Whether only white space stands on the line before the byte at `at`: read
// back from it, so that a long line costs no more than the blanks asked over.
inline bool only_blanks_before_on_line(std::string_view text, std::size_t at) {
    while (at > 0 && text[at - 1] != '\n') {
        const std::size_t blank = unicode_space_length_before(text, at);
        if (blank == 0) return false;
        at -= blank;
    }
    return true;
}

// Whether some place of `mark` in the text stands on a line whose content
// `fits`: a word that counts only where its line has a shape. Each line is
// asked once, however many marks it holds, so that a long line of marks costs
// what its length costs. Each line asked counts as read: a stop reaches a
// huge slice's reading, and a walk that read a line again at each of its
// marks would show in the count.
template <class Fits>
bool some_line_holding(std::string_view text, std::string_view mark, Fits&& fits) {
    for (std::size_t at = text.find(mark); at != std::string_view::npos;) {
        const LinePiece line = line_piece_around(text, at);
        stop_if_asked_after_reading(line.raw.size());
        if (fits(line.content)) return true;
        at = text.find(mark, static_cast<std::size_t>(line.raw.data() - text.data()) + line.raw.size());
    }
    return false;
}

}  // namespace zantibrel
