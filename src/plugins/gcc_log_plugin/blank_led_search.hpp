// gcc_log's search for a word that follows a blank.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel::gcc_log {

// Where a blank and then `word` stand in the text (the place of the blank),
// or npos. Looked for from the word, which a line of build output holds far
// fewer times than blanks, so a search does not stop at every blank.
inline std::size_t find_after_blank(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word, 1); at != std::string_view::npos; at = text.find(word, at + 1)) {
        if (text[at - 1] == ' ') return at - 1;
    }
    return std::string_view::npos;
}

}  // namespace zantibrel::gcc_log
