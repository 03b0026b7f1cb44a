#include "plugins/plugin_support/placeholder_restore.hpp"

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"

namespace zantibrel {
namespace {

using Span = std::pair<std::size_t, std::size_t>;

std::vector<Span> tokens_by_scanner(std::string_view text) {
    std::vector<Span> tokens;
    std::size_t pos = 0;
    while (const auto token = find_path_or_macro_token(text, pos)) {
        tokens.push_back(*token);
        pos = token->second;
    }
    return tokens;
}

std::vector<Span> tokens_by_pattern(std::string_view text) {
    static const Regex pattern(unicode_pattern("\\$[MP]\\d+"));
    std::vector<Span> tokens;
    std::size_t pos = 0;
    while (const auto match = pattern.find(text, pos)) {
        tokens.emplace_back(match->begin_in(text), match->end_in(text));
        pos = match->end_in(text);
    }
    return tokens;
}

TEST(PlaceholderRestore, FindPathOrMacroTokenEqualsThePattern) {
    const std::pair<std::string_view, std::vector<Span>> cases[] = {
        {"$M1 and $P12x $PK3 $X4", {{0, 3}, {8, 12}}},
        {"$$M7 $M $ 9 $MP1", {{1, 4}}},
        {"$M\u0661\u0662 $P\u0661", {{0, 6}, {7, 11}}},
        {"$P12\u0663.", {{0, 6}}},
        {"$M\u00b2 $M1\u00b2 $\u00e91", {{5, 8}}},
        {"$M1\xd9 $P\xff"
         "2 $M3",
         {{0, 3}, {10, 13}}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(tokens_by_scanner(text), expected) << text;
        EXPECT_EQ(tokens_by_pattern(text), expected) << text;
    }
    // Random texts built from the pieces that decide a token's ends.
    const std::array<std::string_view, 12> pieces = {"$",      "M",      "P",      "K",  "0",    "9",
                                                     "\u0661", "\u00b2", "\u00e9", "\n", "\xd9", "\xff"};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t n = random() % 16; n > 0; --n) text += pieces[random() % pieces.size()];
        ASSERT_EQ(tokens_by_scanner(text), tokens_by_pattern(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
