/*
 * Checks helpers shared by plugins through tables of inputs and expected results: building a text
 * output, parsing decimals, recognising dates, replacing and joining text. The guarded output
 * helper weighs the compacted text against its source and falls back to the source when compaction
 * made it longer. A refused number is an empty optional, so it stays distinct from a parsed zero.
 */
#include <gtest/gtest.h>

#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel {
namespace {

TEST(PluginTextOutput, OneNamedTextTokenGuardedWhenAsked) {
    struct Case {
        std::string source;
        std::string compacted;
        std::string guarded;
    };
    // Compacting "ab" to "abc" grows it from two bytes to three, so the guarded output holds "ab"
    // again. Empty text still gives one token, an empty one.
    const Case cases[] = {
        {"aaaa", "a", "a"},
        {"ab", "abc", "ab"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const PluginOutput plain = text_output("demo", c.compacted);
        ASSERT_EQ(plain.tokens.size(), 1u);
        EXPECT_EQ(plain.tokens[0], Token::text(c.compacted));
        EXPECT_EQ(plain.plugin_name, "demo");
        const PluginOutput guarded = shorter_text_output("demo", c.source, c.compacted);
        ASSERT_EQ(guarded.tokens.size(), 1u);
        EXPECT_EQ(guarded.tokens[0], Token::text(c.guarded)) << c.source;
        EXPECT_EQ(guarded.plugin_name, "demo");
        EXPECT_FALSE(guarded.metadata);
    }
}

TEST(TextHelpers, ParseDecimal) {
    struct Case {
        std::string_view text;
        std::optional<std::int64_t> value;
    };
    // The magnitude 9223372036854775808 fits only behind a minus sign; without one it overflows
    // and gives no value.
    const Case cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-0", 0},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1.5", std::nullopt},
        {" 1", std::nullopt},
        {"+-1", std::nullopt},
        {"\xD9\xA3", std::nullopt},  // a non-ASCII digit
    };
    for (const auto& c : cases) EXPECT_EQ(parse_decimal(c.text), c.value) << c.text;
}

TEST(TextHelpers, ParseUnsignedDecimalTakesThePlusAndTheWholeRange) {
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> value;
    };
    // UINT64_MAX parses, and one more gives no value instead of wrapping to 0.
    const Case cases[] = {
        {"+7", 7},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"\xD9\xA3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_unsigned_decimal(c.text), c.value) << c.text;
}

TEST(TextHelpers, IsoDateIsFourTwoAndTwoAsciiDigits) {
    // Only the shape counts: 0000-00-00 passes although it is no calendar day, while 2024-1-31
    // fails for its one-digit month.
    const std::pair<std::string_view, bool> cases[] = {
        {"2024-01-31", true},   {"0000-00-00", true},  {"2024-1-31", false},         {"2024/01/31", false},
        {"2024-01-31T", false}, {"20x4-01-31", false}, {"2024-01-3\xD9\xA1", false}, {"", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(is_iso_date(text), expected) << text;
}

TEST(TextHelpers, ReplaceEveryAndJoinWords) {
    struct Case {
        std::string_view text, from, to, expected;
    };
    // An empty search text leaves the input as it is.
    const Case cases[] = {
        {"{a}-{a}", "{a}", "x", "x-x"}, {"aaa", "a", "aa", "aaaaaa"},  // inserted text is not searched again
        {"abc", "z", "y", "abc"},       {"abc", "", "y", "abc"},      {"", "a", "b", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(replace_every(c.text, c.from, c.to), c.expected) << c.text;
    EXPECT_EQ(join_words({"a", "b", "c"}), "a b c");
    EXPECT_EQ(join_words({}), "");
    // No blank while the text so far is empty, from views or from strings.
    EXPECT_EQ(join_words({"", "a", "", "b"}), "a  b");
    // The leading "" adds nothing and "a" starts the text; the second "" then adds a blank and "b"
    // another, hence two blanks.
    EXPECT_EQ(join_words(std::vector<std::string>{"", "a", "", "b"}), "a  b");
}

}  // namespace
}  // namespace zantibrel
