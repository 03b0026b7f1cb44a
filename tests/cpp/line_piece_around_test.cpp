/*
 * Checks two helpers that look at the line around a place in a text. The first hands each line
 * holding a mark to a predicate until one fits, and the tests record the lines it was handed to
 * see which were asked and in what order. The second tells whether only blanks stand between the
 * start of the line and a given byte.
 */
#include "base/utils/line_piece_around.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zantibrel {
namespace {

struct HoldingCase {
    std::string text;
    std::vector<std::string> lines_asked;
};

// A line holding many marks is asked once: asking it at every mark made a
// long line of marks cost its length times their number.
TEST(SomeLineHolding, AsksEachLineHoldingTheMarkOnce) {
    std::string long_line;
    for (int i = 0; i < 10000; ++i) long_line += "parse error: at line 2 ";
    // Lines are expected without their "\n" or "\r\n" but with their leading blanks, and a last
    // line without an ending is asked as well.
    const HoldingCase cases[] = {
        {"", {}},
        {"no mark here\n", {}},
        {"error: a error: b\nplain\n  error: c\r\nerror:", {"error: a error: b", "  error: c", "error:"}},
        {"error:error:error:", {"error:error:error:"}},
        {long_line, {long_line}},
        {"x\n" + long_line + "\nerror: last", {long_line, "error: last"}},
    };
    for (const HoldingCase& c : cases) {
        std::vector<std::string> asked;
        // Refusing every line keeps the search going to the end of the text, so the record holds
        // all the lines it would ever ask.
        EXPECT_FALSE(some_line_holding(c.text, "error:", [&asked](std::string_view line) {
            asked.emplace_back(line);
            return false;
        }));
        EXPECT_EQ(asked, c.lines_asked) << c.text.substr(0, 60);
    }
}

TEST(SomeLineHolding, StopsAtTheFirstLineThatFits) {
    std::vector<std::string> asked;
    // The second line opens with a space and fits, so "error: z" must not show up in the record.
    EXPECT_TRUE(some_line_holding("a: error: x\n  error: y\nerror: z\n", "error:", [&asked](std::string_view line) {
        asked.emplace_back(line);
        return line.starts_with(" ");
    }));
    EXPECT_EQ(asked, (std::vector<std::string>{"a: error: x", "  error: y"}));
}

struct BlanksCase {
    std::string text;
    std::size_t at;
    bool only_blanks;
};

TEST(OnlyBlanksBeforeOnLine, ReadsTheLineBeforeAByte) {
    // The offset counts bytes, not characters: in the ideographic space case the blanks are 1 + 3
    // + 1 bytes after "a\n", which puts "Error" at 7. The last literal is split because E is a hex
    // digit and would otherwise be read as part of the \xA0 escape.
    const BlanksCase cases[] = {
        {"Error: x", 0, true},
        {"  \tError: x", 3, true},
        {"a\n \xE3\x80\x80 Error", 7, true},  // an ideographic space is a blank
        {"a\r\n  Error", 5, true},
        {"x Error", 2, false},
        {"E   Error", 4, false},
        {"ok\n  \n x Error", 9, false},
        {"\xC2\xA0"
         "Error",
         2, true},
    };
    for (const BlanksCase& c : cases) EXPECT_EQ(only_blanks_before_on_line(c.text, c.at), c.only_blanks) << c.text;
}

}  // namespace
}  // namespace zantibrel
