/*
 * Compares the placeholder parser and the end finder with slower reference versions written here,
 * on chosen inputs and on 20000 random ones each. Both references return the library's own result
 * types, so answers are compared field by field or as offsets. A few results are also pinned as
 * literal numbers, which would catch an error that both ways share. The family lookup has no
 * reference and is checked against a table of slots.
 */
#include "core/compression_pipeline/placeholder_name.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/dictionary_engine/placeholder_syntax.hpp"

namespace zantibrel {
namespace {

// The plain way: capitals found one by one, the number read by from_chars.
std::optional<PlaceholderName> parsed_plainly(std::string_view word) {
    if (word.size() < 3 || word[0] != '$') return std::nullopt;
    const std::size_t letters = word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
    // A number starting with 0 is refused, so neither $M0 nor $P01 is a name. The npos test has to
    // come before word[letters]: in a word of capitals alone, such as $PK, no byte is there to
    // read.
    if (letters == 1 || letters == std::string_view::npos || word[letters] == '0') return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(word.data() + letters, word.data() + word.size(), number);
    // A number past 64 bits comes back as an error, but $P1x reads 1 without one and merely stops
    // a byte early, so the end is compared too.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return PlaceholderName{word.substr(1, letters - 1), number};
}

// The plain way: one identifier character after another.
std::size_t placeholder_end_plainly(std::string_view text, std::size_t dollar) {
    std::size_t end = dollar + 1;
    while (const std::size_t length = identifier_char_length(text, end)) end += length;
    return end;
}

void expect_parsed_as_plainly(std::string_view word) {
    const auto parsed = parse_placeholder_name(word);
    const auto plain = parsed_plainly(word);
    // A failure here leaves only this helper, and the caller goes on to its next word. Past this
    // line both results hold a value or neither does, so plain can be read below.
    ASSERT_EQ(parsed.has_value(), plain.has_value()) << word;
    if (!parsed) return;
    EXPECT_EQ(parsed->family, plain->family) << word;
    EXPECT_EQ(parsed->number, plain->number) << word;
}

TEST(PlaceholderName, ReadsWordsAsThePlainWay) {
    for (const std::string_view word : {
             "$P1",
             "$PK12",
             "$M0",
             "$P01",
             "$P",
             "$PK",
             "P12",
             "$p12",
             "$12",
             "$P1x",
             "$P1_",
             "$PK12$M3",
             "$P18446744073709551615",  // the largest number, twenty digits
             "$P18446744073709551616",  // one past it
             "$P9999999999999999999",   // nineteen nines
             "$P99999999999999999999",  // twenty
             "$P123456789012345678901234",
             "$C7",
             "$D42",
             "$ABC9",
         }) {
        expect_parsed_as_plainly(word);
    }
    const auto largest = parse_placeholder_name("$P18446744073709551615");
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->number, 18446744073709551615u);
    EXPECT_FALSE(parse_placeholder_name("$P18446744073709551616").has_value());
}

TEST(PlaceholderName, RandomWordsReadAsThePlainWay) {
    std::mt19937 random(20261214);
    const std::string bytes = "$PKMCD0123456789_x-";
    std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 26);
    for (int round = 0; round < 20000; ++round) {
        std::string word = "$";
        for (std::size_t i = length(random); i > 0; --i) word.push_back(bytes[pick(random)]);
        expect_parsed_as_plainly(word);
    }
}

TEST(PlaceholderName, FindsShortFamiliesByTheirBytes) {
    constexpr std::array<std::string_view, 5> families{"P", "PK", "M", "C", "D"};
    static_assert(are_short_families(families));
    static_assert(!are_short_families(std::array<std::string_view, 2>{"P", "PKG"}));
    static_assert(!are_short_families(std::array<std::string_view, 2>{"P", ""}));
    // Slot 5, the array's size, means no match. PP, KP and MK pair bytes that the families do use,
    // but not in that pairing.
    const std::vector<std::pair<std::string_view, std::size_t>> cases = {
        {"P", 0},  {"PK", 1}, {"M", 2},  {"C", 3},   {"D", 4},   {"", 5},  {"K", 5},
        {"PP", 5}, {"KP", 5}, {"MK", 5}, {"PKK", 5}, {"PXK", 5}, {"X", 5}, {"p", 5},
    };
    for (const auto& [family, slot] : cases) EXPECT_EQ(short_family_slot(family, families), slot) << family;
}

TEST(PlaceholderName, EndsAsThePlainWay) {
    // ASCII runs, letters and marks beyond ASCII, a byte beyond ASCII that is
    // no identifier character, and the text's end.
    const std::vector<std::string> pieces = {"P",        "12",           "_", "x", "/", " ", "$", "\xc3\xa9",
                                             "\xcc\x81", "\xe2\x80\x94", "-"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<std::size_t> count(0, 8);
    for (int round = 0; round < 20000; ++round) {
        std::string text = "$";
        for (std::size_t i = count(random); i > 0; --i) text += pieces[pick(random)];
        ASSERT_EQ(placeholder_end(text, 0), placeholder_end_plainly(text, 0)) << text;
    }
    EXPECT_EQ(placeholder_end("$P12/main.c", 0), 4u);
    // The dollar and P take two bytes, each accented letter two and the t one, so the name ends at
    // 7, before the space.
    EXPECT_EQ(placeholder_end("$P\xc3\xa9t\xc3\xa9 x", 0), 7u);
    EXPECT_EQ(placeholder_end("$P12\xe2\x80\x94", 0), 4u);
}

}  // namespace
}  // namespace zantibrel
