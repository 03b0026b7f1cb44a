/*
 * Checks how lines made of a tag and bar-separated fields are read and written. A table fixes what
 * the full parse gives, and random lines then hold the two readers that fill a caller's buffer to
 * that parse, so the table anchors both. The remaining tests cover writing: first the plain form,
 * which refuses some fields, then the escaped form, which is parsed back.
 */
#include "plugins/plugin_support/compact_line.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

using Views = std::vector<std::string_view>;

TEST(CompactLine, ParsesEveryFieldOrAtMostSome) {
    struct Case {
        std::string line;
        std::size_t max_fields;
        std::optional<Views> fields;
    };
    // The limit counts fields, so with 2 the line splits at its first bar and the last field keeps
    // "b|c". A limit of 0 gives the same as 1. A bare tag has no fields, while a tag with one bar
    // has a single empty field.
    const Case cases[] = {
        {"$XX|a|b|c", kEveryField, Views{"a", "b", "c"}},
        {"$XX|a|b|c", 2, Views{"a", "b|c"}},
        {"$XX|a|b|c", 1, Views{"a|b|c"}},
        {"$XX|a|b|c", 0, Views{"a|b|c"}},
        {"$XX|a||", kEveryField, Views{"a", "", ""}},
        {"$XX|", kEveryField, Views{""}},
        {"$XX", kEveryField, Views{}},
        // Another tag that merely starts the same way.
        {"$XXY|a", kEveryField, std::nullopt},
        {" $XX|a", kEveryField, std::nullopt},
        {"", kEveryField, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " max " + std::to_string(c.max_fields));
        EXPECT_EQ(parse_compact_line(c.line, "$XX", c.max_fields), c.fields);
        EXPECT_EQ(carries_tag(c.line, "$XX"), c.fields.has_value());
    }
}

// Random lines over the bytes that matter, read for their first few fields
// both ways: the fields read are those the full parse finds first; read as
// exactly that many with the rest in the last, they are those the parse finds
// with that many at most, where it finds that many.
TEST(CompactLine, FirstFieldsAgreeWithTheFullParse) {
    constexpr std::string_view kBytes = "$XX|a\r";
    std::mt19937 random(5);
    std::size_t read = 0;
    for (int round = 0; round < 20000; ++round) {
        // Half the lines start with the tag, since random bytes alone would seldom spell it and
        // nearly every line would be refused.
        std::string line = round % 2 == 0 ? "$XX" : "";
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 9)(random);
        for (std::size_t i = 0; i < length; ++i) {
            line += kBytes[std::uniform_int_distribution<std::size_t>(0, kBytes.size() - 1)(random)];
        }
        const std::optional<Views> parsed = parse_compact_line(line, "$XX");
        for (std::size_t count = 0; count <= 4; ++count) {
            SCOPED_TRACE(line + " count " + std::to_string(count));
            Views with_rest(count);
            const std::optional<Views> at_most = parse_compact_line(line, "$XX", count);
            const bool whole = read_compact_fields_with_rest(line, "$XX", with_rest);
            // With count 0, "$XX|a|b|c" still parses to one field, so the reader must refuse it; a
            // bare "$XX" parses to none and is accepted.
            ASSERT_EQ(whole, at_most && at_most->size() == count);
            if (whole) {
                EXPECT_EQ(with_rest, *at_most);
            }
            Views fields(count);
            const bool taken = read_first_compact_fields(line, "$XX", fields);
            ASSERT_EQ(taken, parsed && parsed->size() >= count);
            if (!taken) continue;
            read += count;
            EXPECT_EQ(fields, Views(parsed->begin(), parsed->begin() + static_cast<std::ptrdiff_t>(count)));
        }
    }
    // Guards against a vacuous run, in which nearly every line was refused and hardly a field
    // compared.
    EXPECT_GT(read, 2000u);
}

TEST(CompactLine, FormatRefusesFieldsThatWouldShift) {
    struct Case {
        Views fields;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {{"a", "b"}, "$XX|a|b"},       {{}, "$XX"},
        {{"", "é"}, "$XX||é"},         {{"a|b"}, std::nullopt},
        {{"a", "b\nc"}, std::nullopt}, {{"a\r"}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_compact_line("$XX", c.fields), c.line) << ::testing::PrintToString(c.fields);
    }
}

TEST(CompactLine, EscapedFieldsRoundTrip) {
    const std::vector<Views> cases = {
        {"a", "b"}, {"a|b", "c\nd", "e\r\nf"}, {"back\\slash", "\\|", "\\n"}, {""}, {"", ""}, {}, {"ü|€"}};
    for (const auto& fields : cases) {
        const std::string line = format_escaped_compact_line("$XX", fields);
        EXPECT_EQ(line.find_first_of("\n\r"), std::string::npos) << line;
        const auto parsed = parse_escaped_compact_line(line, "$XX");
        ASSERT_TRUE(parsed) << line;
        EXPECT_EQ(*parsed, std::vector<std::string>(fields.begin(), fields.end())) << line;
    }
    // Six bytes become nine: the bar, the backslash and the line feed each turn into a backslash
    // and a second character.
    EXPECT_EQ(escape_compact_field("a|b\\c\n"), "a\\|b\\\\c\\n");
}

TEST(CompactLine, EscapedParseRefusesWhatItNeverWrites) {
    // In turn: a backslash with nothing after it, an unknown escape, another tag, and a tag with
    // no bar before its text.
    for (const std::string_view line : {"$XX|a\\", "$XX|a\\x", "$YY|a", "$XXa"}) {
        EXPECT_EQ(parse_escaped_compact_line(line, "$XX"), std::nullopt) << line;
    }
}

}  // namespace
}  // namespace zantibrel
