// Whether a word or a line of a tool's output names a file or directory.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// Whether a word of a tool's output (double quotes at its ends ignored) names
// a file or directory: it holds a separator, ends in a known file suffix, or
// is a dotted name with a letter; never an address, a web link, code-like
// text, a dotfile name such as ".hgignore", or a bare version number.
bool looks_like_vcs_path(std::string_view token);

// Whether a status entry's text opens as a path may: with a letter, a digit,
// a byte past ASCII or one of . / _ ~ \ " ' @ - +; never with an operator, as the
// "?= cc" of a make rule "CC ?= cc" does, which is no entry.
bool opens_like_vcs_path(std::string_view text);

// Whether a whole line stands for one path: a path by looks_like_vcs_path,
// no ":" in it, and at most `max_bytes` long.
bool is_vcs_path_line(std::string_view line, std::size_t max_bytes);

}  // namespace zantibrel
