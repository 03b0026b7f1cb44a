#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// Where the first '/' or '\' at or after `from` stands, or npos. One pass
// over the bytes, sixteen at a time where the machine allows: find_first_of
// ("/\\") calls memchr on its set once per byte of the text, which costs many
// times more on long texts.
std::size_t find_path_separator(std::string_view text, std::size_t from = 0);

// Where the last '/' or '\' stands, or npos: one look at each byte from the
// end, for the same reason.
std::size_t find_last_path_separator(std::string_view text);

inline bool is_path_separator(char c) { return c == '/' || c == '\\'; }

inline bool contains_path_separator(std::string_view text) {
    return find_path_separator(text) != std::string_view::npos;
}

}  // namespace zantibrel
