// The line piece that holds a given byte, and whether some line holding a mark fits a test.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/utils/line_rules.hpp"

namespace zantibrel {

// The piece of text, cut as for_each_line_piece cuts it, that holds the byte
// at `at` (before the text's end): the line a found word stands on.
inline LinePiece line_piece_around(std::string_view text, std::size_t at) {
    const std::size_t feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    return line_piece_at(text, feed == std::string_view::npos ? 0 : feed + 1);
}

// Whether some place of `mark` in the text stands on a line whose content
// `fits`: a word that counts only where its line has a shape.
template <class Fits>
bool some_line_holding(std::string_view text, std::string_view mark, Fits&& fits) {
    for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
        if (fits(line_piece_around(text, at).content)) return true;
    }
    return false;
}

}  // namespace zantibrel
