// Where the next path separator, '/' or '\', stands in a text, and a path's pieces between them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zantibrel {

// Where the first '/' or '\' at or after `from` stands, or npos. One pass
// over the bytes, sixteen at a time where the machine allows: find_first_of
// ("/\\") calls memchr on its set once per byte of the text, which costs many
// times more on long texts.
std::size_t find_path_separator(std::string_view text, std::size_t from = 0);

inline bool is_path_separator(char c) { return c == '/' || c == '\\'; }

// Where the last '/' or '\' stands, or npos: one step back per byte, where
// find_last_of("/\\") calls memchr on its set for each (a path's file name
// is read for every path a slice holds).
inline std::size_t find_last_path_separator(std::string_view text) {
    for (std::size_t at = text.size(); at > 0; --at) {
        if (is_path_separator(text[at - 1])) return at - 1;
    }
    return std::string_view::npos;
}

inline bool contains_path_separator(std::string_view text) {
    return find_path_separator(text) != std::string_view::npos;
}

// A path's pieces between its separators, the empty ones left out ("a//b/"
// gives "a" and "b").
std::vector<std::string_view> path_pieces(std::string_view path);

}  // namespace zantibrel
