#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "plugins/plugin_support/code_frame.hpp"

namespace zantibrel {
namespace {

// A row behind the gutter says something where text stands past its marks:
// a label, a fix hint or a fix-it; bare marks, colour codes aside, say nothing.
TEST(CodeFrame, ARowSaysMoreThanMarksWhereTextFollowsThem) {
    const std::pair<std::string_view, bool> cases[] = {
        {"  |         ^^^^^^^^ help: replace it with: `total += entries[i].cents`", true},
        {"   |                      --------           ----            ^ expected named lifetime parameter", true},
        {"   | |_____^ expected `i64`", true},
        {"      |                             int", true},
        {"      |                                         ;", true},
        {"      |       \x1b[01;35m\x1b[K^~~~\x1b[m\x1b[K note: here", true},
        {"      |       \x1b[01;35m\x1b[K^~~~\x1b[m\x1b[K", false},
        {"  |              ^^^^^^^^^^^^^^^^", false},
        {"   |            ++++           ++", false},
        {"   |  _____^", false},
        {"  |", false},
        {"   12 |   int x = y;", false},
        {"^~~~ here", false},
        {"plain text", false},
    };
    for (const auto& [line, says] : cases) EXPECT_EQ(says_more_than_marks(line), says) << line;
}

// webpack's frame of a module it cannot parse: the line pointed at, "> ",
// next to a line behind the bar gutter; either alone is no such frame.
TEST(CodeFrame, AGutterFrameIsTheLinePointedAtNextToABarLine) {
    const std::pair<std::string_view, bool> cases[] = {
        {"| export default function App() {\n|   return (\n>     <h1>Hello</h1>\n|   );\n", true},
        {"> export const broken = ;\n| \n", true},
        {"ERROR in ./src/App.js 3:4\n|   return (\n>     <h1>Hello</h1>", true},
        {"> a quoted line\n> another\n", false},
        {"| a | b |\n|---|---|\n", false},
        {"|   return (\n\n>     <h1>Hello</h1>\n", false},
        {"<div>\n>   <p>x</p>\n", false},
    };
    for (const auto& [text, holds] : cases) EXPECT_EQ(holds_gutter_frame(text), holds) << text;
}

}  // namespace
}  // namespace zantibrel
