// Line tests several tools' recognisers share: keyed lines, status-code rows, path listings.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace zantibrel {

// Line tests several tools' recognisers share: keyed lines, status-code rows
// and path listings.

// Whether some line, trimmed, begins with one of the keys (letter case
// counts); true as soon as `n` lines did.
bool has_key_lines(std::string_view text, std::initializer_list<std::string_view> keys, std::size_t n);

// A trimmed line whose first word is a status code of one or two of
// ? A C D M R T U X and whose second word looks like a path.
bool is_status_code_path_line(std::string_view trimmed_line);

// Whether some trimmed line is a status-code line.
bool has_status_code_line(std::string_view text);

// Whether the text has a non-blank line and every one of them, trimmed, is a
// status-code line or a path.
bool is_path_list_output(std::string_view text);

}  // namespace zantibrel
