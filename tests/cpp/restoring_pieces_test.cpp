#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <oneapi/tbb/task_arena.h>

#include "core/rehydration_pipeline/rehydrate_tokens.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/registry.hpp"

namespace zantibrel {
namespace {

Dictionary pieces_dictionary() {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/a/b");
    dict.paths.insert_or_assign("$P12", "/twelve");
    dict.macros.insert_or_assign("$M1", "1/tail\n");
    dict.macros.insert_or_assign("$M2", "caf\xC3\xA9");
    return dict;
}

// A value holding a '$' may charge work of its own when it is expanded.
Dictionary dictionary_with_dollar_value() {
    Dictionary dict = pieces_dictionary();
    dict.macros.insert_or_assign("$M3", "see $P1");
    return dict;
}

struct Case {
    std::string name;
    std::vector<Token> tokens;
    Dictionary dict;
    // Whether the walk takes the restore on.
    bool taken;
};

// Values many times longer than their placeholders: written in order, the
// restored pieces outgrow the room the tokens' own sizes called for.
Dictionary dictionary_with_long_value() {
    Dictionary dict = pieces_dictionary();
    dict.paths.insert_or_assign("$P3", std::string(300, 'v'));
    return dict;
}

std::vector<Case> cases() {
    const Dictionary dict = pieces_dictionary();
    return {
        {"no tokens", {}, dict, true},
        {"placeholders in texts and markers, refs between",
         {Token::text("at $P1 and $M2, "), Token::dict_ref("$M2"), Token::marker(MarkerKind::LogLine, "log $P1\n"),
          Token::dict_ref("$M1"), Token::text("cost $5 $X9 $P7\n")},
         dict,
         true},
        {"a dollar that names nothing", {Token::text("cost $5\n"), Token::dict_ref("$M2")}, dict, true},
        {"pieces restored to many times their size",
         {Token::text("$P3 $P3 "), Token::dict_ref("$M1"), Token::text("x $P3\n"), Token::text("plain\n")},
         dictionary_with_long_value(),
         true},
        {"a placeholder closed by a letter-free byte before the cut",
         {Token::text("$P1/"), Token::dict_ref("$M1")},
         dict,
         true},
        // Written whole, "$P" and the value's "1" make "$P1".
        {"a placeholder running into a reference", {Token::text("x $P"), Token::dict_ref("$M1")}, dict, false},
        {"a placeholder running into the next text", {Token::text("x $P1"), Token::text("2 y")}, dict, false},
        {"a placeholder running on through a reference",
         {Token::text("$P"), Token::dict_ref("$M2"), Token::text("1")},
         dict,
         false},
        {"digits of another script after the cut", {Token::text("x $P"), Token::text("\xD9\xA1 y")}, dict, false},
        {"a value holding a dollar",
         {Token::text("at $P1 "), Token::dict_ref("$M3")},
         dictionary_with_dollar_value(),
         false},
        {"a reference the dictionary does not hold", {Token::text("at $P1 "), Token::dict_ref("$M9")}, dict, false},
        {"a repeat", {Token::text("at $P1 "), Token::repeat(Token::text("ab"), 2)}, dict, false},
    };
}

// Asked about the walk's pieces, the shared restore gives what it gives asked
// about the whole text after the walk, and the budget is charged as much.
void expect_the_walk_and_then_the_step(const Case& c) {
    RestoreBudget by_pieces_budget;
    PlaceholderExpander by_pieces(c.dict, by_pieces_budget);
    const PieceRestore restore = [&](std::string_view piece) {
        return SharedPlaceholderRestore::decompress(piece, c.dict);
    };
    const auto pieces = rehydrate_restoring_pieces(by_pieces, c.tokens, restore);
    EXPECT_EQ(pieces.has_value(), c.taken) << c.name;

    RestoreBudget whole_budget;
    PlaceholderExpander whole(c.dict, whole_budget);
    auto walked = rehydrate_tokens(whole, c.tokens);
    ASSERT_TRUE(walked) << c.name;
    auto restored = SharedPlaceholderRestore::decompress(walked.value(), c.dict);
    if (restored) {
        ASSERT_TRUE(whole_budget.charge(restored->size()));
    }
    const std::string expected = restored ? *restored : walked.value();
    if (pieces) {
        EXPECT_EQ(*pieces, expected) << c.name;
        EXPECT_EQ(by_pieces_budget.left(), whole_budget.left()) << c.name;
    } else {
        EXPECT_EQ(by_pieces_budget.left(), kMaxRestoreWorkBytes) << c.name;
    }
}

TEST(RestoringPieces, GivesTheWalkAndThenTheStepOrLeavesTheStreamToThem) {
    for (const Case& c : cases()) expect_the_walk_and_then_the_step(c);
}

// A stream of 70,003 tokens: restored pieces of other sizes than their
// own, references, markers and plain texts throughout.
std::vector<Token> long_stream_tokens() {
    const std::vector<Token> kinds = {
        Token::text("at $P1 and $M2, "),
        Token::dict_ref("$M2"),
        Token::marker(MarkerKind::LogLine, "log $P12\n"),
        Token::dict_ref("$M1"),
        Token::text("cost $5 $X9 $P7\n"),
        Token::text("plain\n"),
    };
    std::vector<Token> tokens;
    for (std::size_t i = 0; tokens.size() < 70'003; ++i) tokens.push_back(kinds[(i * 5) % kinds.size()]);
    return tokens;
}

// A stream of 65,536 tokens or more is written on all cores, each range of
// tokens where the pieces before it end; where the pool has one worker, the
// ranges are appended in order.
TEST(RestoringPieces, ALongStreamWrittenOnAllCoresOrInOrderGivesTheWalkAndThenTheStep) {
    for (const int workers : {1, 4}) {
        oneapi::tbb::task_arena arena(workers);
        arena.execute([] {
            expect_the_walk_and_then_the_step({"a long stream", long_stream_tokens(), pieces_dictionary(), true});
        });
    }
}

// A long stream is looked over range by range on all cores: a placeholder
// left open where a range ends or begins keeps the walk from taking the step
// on as it does anywhere else, one left open by the stream's last token
// does not, and a token of another kind anywhere does.
TEST(RestoringPieces, ALongStreamIsTakenOnAsItsTokensSay) {
    struct LongCase {
        std::string name;
        std::size_t at;
        Token token;
        bool taken;
    };
    const LongCase long_cases[] = {
        {"a placeholder left open by a range's last token", 8'191, Token::text("x $P"), false},
        {"a placeholder left open by a range's first token", 8'192, Token::text("x $P"), false},
        {"a placeholder left open by the last token", 70'002, Token::text("x $P"), true},
        {"a placeholder closed in a range's last token", 8'191, Token::text("x $P1/"), true},
        {"a repeat in a late range", 65'537, Token::repeat(Token::text("ab"), 2), false},
    };
    for (const LongCase& long_case : long_cases) {
        Case c{long_case.name, long_stream_tokens(), pieces_dictionary(), long_case.taken};
        c.tokens[long_case.at] = long_case.token;
        expect_the_walk_and_then_the_step(c);
    }
}

// The whole rehydration gives the same text whether or not the walk takes
// the first restore on: an empty repeat at the end, which adds nothing, keeps
// it from taking it.
TEST(RestoringPieces, TheRehydrationGivesTheSameTextEitherWay) {
    for (const Case& c : cases()) {
        const RehydrationPipeline pipeline(c.dict, builtin_call_plugins());
        CompressionOutput output;
        output.tokens = c.tokens;
        const auto taken = pipeline.rehydrate(output);
        output.tokens.push_back(Token::repeat(Token::text(""), 0));
        const auto left = pipeline.rehydrate(output);
        ASSERT_TRUE(taken && left) << c.name;
        EXPECT_EQ(taken.value(), left.value()) << c.name;
    }
}

// A stream of 65,536 tokens or more is planned on all cores: written, it
// gives what each of its tokens gives written alone, and the budget is
// charged as much. References of every kind: held, not held, named with a
// leading zero (looked up by the map), past what the index keeps.
TEST(RestoringPieces, AStreamPlannedOnAllCoresWritesAsEachTokenAlone) {
    Dictionary dict = pieces_dictionary();
    dict.macros.insert_or_assign("$M02", "leading zero");
    dict.macros.insert_or_assign("$M900000", "far past the count");
    const std::vector<Token> kinds = {
        Token::text("at $P1 x\n"),
        Token::dict_ref("$M1"),
        Token::dict_ref("$M2"),
        Token::dict_ref("$M9"),
        Token::dict_ref("$M02"),
        Token::dict_ref("$M900000"),
        Token::dict_ref("$P12"),
        Token::marker(MarkerKind::LogLine, "log\n"),
        Token::repeat(Token::text("ab"), 3),
    };
    std::vector<Token> tokens;
    std::string expected;
    std::size_t expected_charge = 0;
    for (std::size_t i = 0; tokens.size() < 70'000; ++i) {
        const Token& token = kinds[(i * 7) % kinds.size()];
        tokens.push_back(token);
        RestoreBudget alone_budget;
        PlaceholderExpander alone(dict, alone_budget);
        const auto piece = rehydrate_tokens(alone, std::vector<Token>{token});
        ASSERT_TRUE(piece);
        expected += piece.value();
        expected_charge += kMaxRestoreWorkBytes - alone_budget.left();
    }
    RestoreBudget budget;
    PlaceholderExpander expander(dict, budget);
    const auto text = rehydrate_tokens(expander, tokens);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.value(), expected);
    EXPECT_EQ(kMaxRestoreWorkBytes - budget.left(), expected_charge);
}

}  // namespace
}  // namespace zantibrel
