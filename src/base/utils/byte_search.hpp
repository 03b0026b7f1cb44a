#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// The position of the first `needle` in `text` at or after `from`, or npos.
// Unlike std::string_view::find, which stops at every byte equal to the
// needle's first one, this skips ahead over whole stretches: a restore
// looks for markers such as "// [FUZZY_DUP]" in texts full of '/' and '$'.
std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from = 0);

// Whether `needle` (two bytes or more) occurs in `text`, tested sixteen
// places a step where the needle's first two bytes stand together: for a
// needle whose first byte is frequent (the '-' of "-c", the 'a' of "at "),
// where std::string_view::find makes a call at every such byte. A needle
// with a rare first byte is found faster by find_bytes.
bool contains_by_opening_pair(std::string_view text, std::string_view needle);

// How many times `byte` occurs in `text`, counted sixteen bytes at a time:
// the parallel road counts the line feeds of its whole input, the result
// reader the braces of its whole text.
std::size_t count_byte(std::string_view text, char byte);

}  // namespace zantibrel
