/*
 * Compares two ways of joining neighbouring text tokens and checks the size estimate of a token
 * list. merge_adjacent_text_tokens and batch_text_tokens both join a run of texts into one token,
 * and a token of another kind ends the run. They differ on a run whose joined text is empty:
 * merging keeps one empty text token, batching drops it. The estimate is additive, so a list must
 * weigh the sum of its tokens however it is split.
 */
#include "core/plugin_dispatcher/token_merging.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zantibrel {
namespace {

// The empty text stands alone between a reference and a marker, so no neighbour can absorb it and
// the two functions give different lists, four tokens against three.
std::vector<Token> five_tokens() {
    return {Token::text("a"), Token::text("b"), Token::dict_ref("$P1"), Token::text(""),
            Token::marker(MarkerKind::LogLine, "m")};
}

TEST(TokenMerging, JoinsRunsOfTextTokens) {
    struct Case {
        std::string name;
        std::vector<Token> input;
        std::vector<Token> merged;
        std::vector<Token> batched;
    };
    const Case cases[] = {
        {"mixed",
         five_tokens(),
         {Token::text("ab"), Token::dict_ref("$P1"), Token::text(""), Token::marker(MarkerKind::LogLine, "m")},
         {Token::text("ab"), Token::dict_ref("$P1"), Token::marker(MarkerKind::LogLine, "m")}},
        {"texts only",
         {Token::text("x"), Token::text(""), Token::text("yz")},
         {Token::text("xyz")},
         {Token::text("xyz")}},
        {"empty texts only", {Token::text(""), Token::text("")}, {Token::text("")}, {}},
        {"empty list", {}, {}, {}},
        {"no text",
         {Token::dict_ref("$P1"), Token::repeat(Token::text("r"), 3)},
         {Token::dict_ref("$P1"), Token::repeat(Token::text("r"), 3)},
         {Token::dict_ref("$P1"), Token::repeat(Token::text("r"), 3)}},
        {"text at both ends",
         {Token::text("a"), Token::dict_ref("$P1"), Token::text("b"), Token::text("c")},
         {Token::text("a"), Token::dict_ref("$P1"), Token::text("bc")},
         {Token::text("a"), Token::dict_ref("$P1"), Token::text("bc")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(merge_adjacent_text_tokens(c.input), c.merged) << c.name;
        EXPECT_EQ(batch_text_tokens(c.input), c.batched) << c.name;
    }
}

TEST(TokenMerging, BatchingKeepsEveryByteOfManyTexts) {
    std::vector<Token> tokens;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = std::to_string(i) + "\n";
        tokens.push_back(Token::text(text));
        expected += text;
    }
    tokens.push_back(Token::dict_ref("$P1"));
    const std::vector<Token> batched = batch_text_tokens(tokens);
    // The reference ends the run, leaving the joined text and itself; stopping here on another
    // size keeps batched[0] from being read out of an empty list.
    ASSERT_EQ(batched.size(), 2u);
    EXPECT_EQ(batched[0], Token::text(expected));
    // None of the texts is empty, so merging and batching must agree.
    EXPECT_EQ(merge_adjacent_text_tokens(tokens), batched);
}

TEST(TokenMerging, SizeEstimateWeighsEachKindOfToken) {
    struct Case {
        Token token;
        std::uint64_t expected;
    };
    // The nested repeat gives 5 bytes for hello plus 4 for each repeat, 13; the counts 7 and 99 do
    // not multiply it. The diff gives 4 + 5 bytes plus 10, and the accented text counts its 5
    // UTF-8 bytes, not its 4 characters.
    const Case cases[] = {
        {Token::text("hello"), 5},
        {Token::dict_ref("$P12"), 4},
        {Token::repeat(Token::repeat(Token::text("hello"), 7), 99), 13},
        {Token::marker(MarkerKind::StackFrame, "abc"), 7},
        {Token::diff("base", "patch"), 19},
        {Token::text("caf\xC3\xA9"), 5},
    };
    std::vector<Token> all;
    std::uint64_t sum = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(estimate_output_size({c.token}), c.expected);
        all.push_back(c.token);
        sum += c.expected;
    }
    EXPECT_EQ(estimate_output_size(all), sum);
    EXPECT_EQ(estimate_output_size(std::vector<Token>{}), 0u);
}

TEST(TokenMerging, SizeEstimateOfAListOnEitherSideOfOneTaskSumsEveryToken) {
    // A list of one task's tokens is summed on the caller's thread, a longer
    // one in tasks: both count each token once.
    for (const std::size_t count : {std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, std::size_t{200003}}) {
        std::vector<Token> tokens;
        tokens.reserve(count);
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            tokens.push_back(i % 3 == 0 ? Token::dict_ref("$P12") : Token::text(std::string(i % 7, 'x')));
            sum += i % 3 == 0 ? 4 : i % 7;
        }
        EXPECT_EQ(estimate_output_size(tokens), sum) << count;
        // Held in two lists, the tokens are counted alike.
        const auto half = tokens.begin() + static_cast<std::ptrdiff_t>(count / 2);
        // For 65537 the halves hold 32768 and 32769 tokens, so neither list passes 65536 though
        // the total does.
        EXPECT_EQ(estimate_output_size(
                      RunTokens(std::vector<std::vector<Token>>{{tokens.begin(), half}, {half, tokens.end()}})),
                  sum)
            << count;
    }
}

}  // namespace
}  // namespace zantibrel
