// Code-frame lines: the numbered source lines and mark rows a compiler prints under a diagnostic.
#pragma once

#include <string_view>

namespace zantibrel {

// A line of the code frame a compiler or type checker prints under a
// diagnostic: the quoted source line after its number ("12 const a = 1;",
// gcc's "   12 | const a = 1;"), or the row of marks under it ("   ~~~",
// "      |   ^~~~"). Colour codes are read past.
bool is_code_frame_line(std::string_view line);

// Whether a row behind a code frame's gutter says something past its marks ('^', '~',
// '-', '_', '+' and the '|' of a span over several lines): rustc's label or
// fix hint ("  |         ^^^^ help: replace it with: `x += 1`", "  |  ---
// expected `i64` because of return type"), gcc's label or fix-it ("      |
// int", "      |        ;"): false for a row of bare marks and for every
// other line. Colour codes are read past.
bool says_more_than_marks(std::string_view line);

// Whether every line of the text that is not blank belongs to a code frame,
// and some line is a row of marks: a diagnostic's quote of source, not
// source code.
bool is_code_frame(std::string_view text);

// Whether the text holds a code frame behind a gutter of bars, as webpack
// quotes a module it cannot parse: the line pointed at, opening with "> ",
// next to a line opening with "|" ("|   return (", ">     <h1>Hello</h1>").
// The quoted lines are the report's, not source or markup of their own.
bool holds_gutter_frame(std::string_view text);

}  // namespace zantibrel
