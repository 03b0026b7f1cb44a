// input_excerpt: the most of a bad input an error message quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantibrel {

// The most of a bad input an error message quotes: enough to find it in the
// input, never a whole value of megabytes.
inline constexpr std::size_t kQuotedInputBytes = 200;

// The text whole when it is at most kQuotedInputBytes long; else its first
// bytes up to that size, backed off to a character boundary, and "...".
std::string input_excerpt(std::string_view text);

// The input_excerpt of `text` with its line feeds and carriage returns
// written as "\n" and "\r", so that a message quoting it stays one line.
std::string single_line_excerpt(std::string_view text);

}  // namespace zantibrel
