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

}  // namespace
}  // namespace zantibrel
