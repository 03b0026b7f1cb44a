/*
 * Checks where a line break token goes when the tokens of consecutive slices are put together. The
 * first test holds append_slice_tokens and its one-token form to written-out results. The second
 * takes append_slice_tokens as the measure for join_chunk_tokens, so a change to the break rule
 * has to be made in both, and only the first table says what the rule is.
 */
#include "core/compression_pipeline/slice_joining.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(SliceJoining, ALineBreakSeparatesSlicesThatDoNotEndALine) {
    struct Case {
        const char* name;
        std::vector<Token> before;
        std::vector<Token> slice;
        std::vector<Token> expected;
    };
    // The break is a token of its own: a followed by b gives a, a break and b, with neither text
    // altered. None is added at the very start, where no text stands before, or ahead of an empty
    // slice, whose token is still kept.
    const Case cases[] = {
        {"first slice", {}, {Token::text("a")}, {Token::text("a")}},
        {"glued lines",
         {Token::text("a")},
         {Token::text("b")},
         {Token::text("a"), Token::text("\n"), Token::text("b")}},
        {"already ends a line", {Token::text("a\n")}, {Token::text("b")}, {Token::text("a\n"), Token::text("b")}},
        {"empty slice adds nothing", {Token::text("a")}, {Token::text("")}, {Token::text("a"), Token::text("")}},
        {"repeated line carries its break",
         {Token::dict_ref("$M1")},
         {Token::text("b")},
         {Token::dict_ref("$M1"), Token::text("b")}},
        {"reference after text",
         {Token::text("a")},
         {Token::dict_ref("$M1")},
         {Token::text("a"), Token::text("\n"), Token::dict_ref("$M1")}},
        {"empty tokens are looked through",
         {Token::text("a"), Token::text("")},
         {Token::text("b")},
         {Token::text("a"), Token::text(""), Token::text("\n"), Token::text("b")}},
    };
    for (const auto& c : cases) {
        std::vector<Token> tokens = c.before;
        append_slice_tokens(tokens, c.slice);
        EXPECT_EQ(tokens, c.expected) << c.name;
        // A slice of one token appends the same way on its own.
        ASSERT_EQ(c.slice.size(), 1u) << c.name;
        // Appending changes its target, so the one-token form starts from a fresh copy of the same
        // tokens.
        std::vector<Token> one = c.before;
        append_slice_token(one, c.slice.front());
        EXPECT_EQ(one, c.expected) << c.name << ", one token";
    }
}

// Joined at once, the chunks read as appended one after another: a break
// only where the text before a chunk holding text does not end a line, with
// chunks of empty texts looked through.
TEST(SliceJoining, JoiningChunksAtOnceAddsTheBreaksAppendingThemInTurnWould) {
    struct Case {
        const char* name;
        std::vector<std::vector<Token>> chunks;
    };
    // No results are written out, as they come from appending each case's chunks in turn. For a, a
    // chunk without tokens, an empty text and b that gives a, the empty text, a break and b: what
    // lies between does not hide that a ends no line.
    const Case cases[] = {
        {"no chunk", {}},
        {"one chunk", {{Token::text("a"), Token::text("\n"), Token::text("b")}}},
        {"chunks without their last break", {{Token::text("a")}, {Token::text("b")}, {Token::text("c")}}},
        {"chunks ending a line", {{Token::text("a\n")}, {Token::text("b\n")}, {Token::text("c")}}},
        {"reference ends a chunk", {{Token::text("a\n"), Token::dict_ref("$M1")}, {Token::text("b")}}},
        {"reference opens a chunk", {{Token::text("a")}, {Token::dict_ref("$M1")}, {Token::text("c")}}},
        {"empty chunks looked through", {{Token::text("a")}, {}, {Token::text("")}, {Token::text("b")}}},
        {"empty chunk after a line end", {{Token::text("a\n")}, {Token::text("")}, {Token::text("b")}}},
        {"marker ends a chunk", {{Token::marker(MarkerKind::StackFrame, "x")}, {Token::text("b")}}},
        {"more chunks than are joined at once",
         {{Token::text("a")},
          {Token::text("b\n")},
          {},
          {Token::text("c")},
          {Token::text("")},
          {Token::dict_ref("$M1")},
          {Token::text("d")},
          {Token::text("e\n"), Token::text("f")},
          {Token::text("g")},
          {Token::text("h")}}},
    };
    for (const auto& c : cases) {
        std::vector<Token> appended;
        for (const std::vector<Token>& chunk : c.chunks) append_slice_tokens(appended, chunk);
        const RunTokens joined = join_chunk_tokens(c.chunks);
        std::vector<Token> read_by_position;
        for (std::size_t i = 0; i < joined.size(); ++i) read_by_position.push_back(joined[i]);
        EXPECT_EQ(read_by_position, appended) << c.name;
        // The joined tokens must agree when gathered as well as when read by position; a second
        // join is made for this, so the reading above cannot influence it.
        EXPECT_EQ(join_chunk_tokens(c.chunks).gathered(), appended) << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
