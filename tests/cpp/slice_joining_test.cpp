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
    const Case cases[] = {
        {"first slice", {}, {Token::text("a")}, {Token::text("a")}},
        {"glued lines", {Token::text("a")}, {Token::text("b")}, {Token::text("a"), Token::text("\n"), Token::text("b")}},
        {"already ends a line", {Token::text("a\n")}, {Token::text("b")}, {Token::text("a\n"), Token::text("b")}},
        {"empty slice adds nothing", {Token::text("a")}, {Token::text("")}, {Token::text("a"), Token::text("")}},
        {"repeated line carries its break", {Token::dict_ref("$M1")}, {Token::text("b")},
         {Token::dict_ref("$M1"), Token::text("b")}},
        {"reference after text", {Token::text("a")}, {Token::dict_ref("$M1")},
         {Token::text("a"), Token::text("\n"), Token::dict_ref("$M1")}},
        {"empty tokens are looked through", {Token::text("a"), Token::text("")}, {Token::text("b")},
         {Token::text("a"), Token::text(""), Token::text("\n"), Token::text("b")}},
    };
    for (const auto& c : cases) {
        std::vector<Token> tokens = c.before;
        append_slice_tokens(tokens, c.slice);
        EXPECT_EQ(tokens, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
