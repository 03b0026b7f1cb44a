/*
 * Holds IdentifierFinder to the regex as its reference: both must give the same span for the next
 * whole-word identifier, from each start in a line, on a few fixed lines and on 3000 random ones.
 */
#include "plugins/smart_code_plugin/identifier_finder.hpp"

#include <gtest/gtest.h>

#include "random_text.hpp"

namespace zantibrel {
namespace {

std::optional<TextSpan> pattern_find(std::string_view line, std::size_t start) {
    const auto match = identifier_regex().find_whole_word(line, start);
    if (!match) return std::nullopt;
    return TextSpan{match->begin_in(line), match->end_in(line)};
}

void expect_same_as_pattern(std::string_view line) {
    const IdentifierFinder finder(line);
    // The loop includes line.size(), so a search of the empty rest is compared too.
    for (std::size_t start = 0; start <= line.size(); ++start) {
        EXPECT_EQ(finder.find(start), pattern_find(line, start)) << "line: " << line << " start: " << start;
    }
}

TEST(IdentifierFinder, FindsWholeWordIdentifiers) {
    struct Case {
        std::string line;
        std::optional<TextSpan> first;
    };
    // In "9abc def" the letters abc touch a digit and are no whole word, so the first span is def,
    // from 5 to 8.
    const Case cases[] = {
        {"const x_1 = 2;", TextSpan{0, 5}}, {"9abc def", TextSpan{5, 8}}, {"  _private", TextSpan{2, 10}},
        {"42 + 7", std::nullopt},           {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdentifierFinder(c.line).find(0), c.first) << c.line;
        expect_same_as_pattern(c.line);
    }
}

TEST(IdentifierFinder, MatchesThePatternOnRandomLines) {
    // The two-byte letter and the combining mark send their lines to the
    // pattern.
    const std::vector<std::string> pieces = {"a", "Z", "_",  "7",  " ",        ".",
                                             "$", "(", "ab", "9x", "\xC3\xA9", "\xCC\x81"};
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) expect_same_as_pattern(testing::random_text(random, pieces, 16));
}

}  // namespace
}  // namespace zantibrel
