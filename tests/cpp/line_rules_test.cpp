/*
 * Checks the rules that cut a text into lines, which differ only in what a carriage return does,
 * and the helpers that put lines together again. One table gives each text its lines under each
 * rule, and the cutters that step through a text and the functions that split it at once are held
 * to the same columns.
 */
#include "base/utils/line_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utils/rewritten_line.hpp"
#include "owned_line_piece.hpp"

namespace zantibrel {
namespace {

using Lines = std::vector<std::string>;

// Starts at position 0 and follows each cut's `next` until the rule gives no cut, so the rule
// itself decides when the text is used up: "a\n" must give one line, not a second, empty one.
template <typename Next>
Lines lines_by(std::string_view text, Next next) {
    Lines lines;
    for (auto cut = next(text, 0); cut; cut = next(text, cut->next)) lines.emplace_back(cut->line);
    return lines;
}

TEST(LineRules, EachRuleTreatsCarriageReturnsAsItsNameSays) {
    struct Case {
        std::string text;
        Lines crlf_or_lf;
        Lines dropping_final_cr;
        Lines lone_cr_after_last_lf;
    };
    const Case cases[] = {
        {"", {}, {}, {}},
        {"a", {"a"}, {"a"}, {"a"}},
        {"a\n", {"a"}, {"a"}, {"a"}},
        {"\n", {""}, {""}, {""}},
        {"a\nb", {"a", "b"}, {"a", "b"}, {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}, {"a", "b"}},
        // A final carriage return without a line feed after it.
        {"a\nb\r", {"a", "b\r"}, {"a", "b"}, {"a", "b"}},
        // Carriage returns inside a line before the last line feed stay.
        {"x\ry\nz", {"x\ry", "z"}, {"x\ry", "z"}, {"x\ry", "z"}},
        // After the last line feed a lone carriage return ends a line.
        {"p\n10%\r50%\r100%", {"p", "10%\r50%\r100%"}, {"p", "10%\r50%\r100%"}, {"p", "10%", "50%", "100%"}},
        {"a\r\r\n", {"a\r"}, {"a\r"}, {"a\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(lines_by(c.text, next_line_crlf_or_lf), c.crlf_or_lf);
        EXPECT_EQ(lines_by(c.text, next_line_dropping_final_cr), c.dropping_final_cr);
        // For a text without a line feed this is npos, passed on as it is. For "p\n10%\r50%\r100%"
        // it is 1, so the carriage returns from position 2 on end lines.
        const std::size_t last_lf = std::string_view(c.text).rfind('\n');
        EXPECT_EQ(lines_by(c.text, [&](std::string_view t,
                                       std::size_t pos) { return next_line_lone_cr_after_last_lf(t, pos, last_lf); }),
                  c.lone_cr_after_last_lf);
        const auto split = split_lines_crlf_or_lf(c.text);
        EXPECT_EQ(Lines(split.begin(), split.end()), c.crlf_or_lf);
        const auto split_dropping = split_lines_dropping_final_cr(c.text);
        EXPECT_EQ(Lines(split_dropping.begin(), split_dropping.end()), c.dropping_final_cr);
    }
}

TEST(LineRules, PiecesKeepTheirRawEndings) {
    std::vector<testing::OwnedLinePiece> pieces;
    for_each_line_piece("a\r\nb\n\nc\r", [&](const LinePiece& p) { pieces.push_back(testing::owned(p)); });
    // Put end to end, the raw pieces give the input back. The flags tell a carriage return and a
    // line feed at the piece's end, so the unfinished "c\r" has only the first.
    const std::vector<testing::OwnedLinePiece> expected = {
        {"a\r\n", "a", true, true}, {"b\n", "b", false, true}, {"\n", "", false, true}, {"c\r", "c", true, false}};
    EXPECT_EQ(pieces, expected);
}

TEST(LineRules, JoinAndOverwrittenLine) {
    EXPECT_EQ(join_lines(Lines{"a", "", "b"}), "a\n\nb");
    EXPECT_EQ(join_lines(Lines{}), "");
    EXPECT_EQ(last_shown_state("10%\r50%\rdone"), "done");
    EXPECT_EQ(last_shown_state("plain"), "plain");
}

TEST(LineRules, AppendedLinesEachEndWithOneLineFeed) {
    std::string out = "head";
    // The line feed goes after the appended text, not before it: the empty line closes "head", and
    // the carriage return of "a\r" stays in front of its feed.
    append_line(out, "");
    append_line(out, "a\r");
    append_line(out, "b");
    EXPECT_EQ(out, "head\na\r\nb\n");
}

}  // namespace
}  // namespace zantibrel
