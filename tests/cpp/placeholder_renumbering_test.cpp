/*
 * Runs the renumbering on small hand-built results and compares tokens and dictionary sections
 * with the names worked out by hand. The walk gives each family its own count: entries take
 * numbers in the order the tokens first refer to them, then come those named only inside other
 * entries' values. Numbers that the text or the collected input words already hold are passed
 * over. Most tests go through the dictionary's maps, and the last hands in section lists directly
 * and reads the numbered lists back. The renumbering changes its output in place, so each run
 * starts from a freshly built one.
 */
#include "core/compression_pipeline/placeholder_renumbering.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "section_list_of.hpp"

namespace zantibrel {
namespace {

// Copies a section into pairs in its own iteration order, so that a comparison checks the order of
// the entries as well as their keys and values.
std::vector<std::pair<std::string, std::string>> entries(const StringMap& section) {
    return {section.begin(), section.end()};
}

TEST(PlaceholderRenumbering, NumbersByFirstAppearanceAndSkipsNumbersTheTextUses) {
    CompressionOutput output;
    output.tokens.push_back(Token::text("cc $P7/x.c and $P7\n"));
    // $M5 is the first macro referred to, yet it becomes $M2: the next token's text holds $M1,
    // which is no key, and giving that number away would make the plain text read as a reference.
    // $M2 then moves on to $M3. Old and new names overlap here, so renaming one after the other in
    // the same text could rename a word twice.
    output.tokens.push_back(Token::dict_ref("$M5"));
    output.tokens.push_back(Token::text("echo $M1 and $M12x stay\n"));
    output.tokens.push_back(Token::dict_ref("$M2"));
    output.tokens.push_back(Token::diff("$M2", "0:a->b"));
    // A reference that is more than one word is renamed word by word.
    output.tokens.push_back(Token::dict_ref("$M2 $M5"));
    output.dictionary.paths.insert_or_assign("$P7", "/usr/include/project/");
    output.dictionary.paths.insert_or_assign("$P3", "/never/referred/to/");
    output.dictionary.macros.insert_or_assign("$M2", "line two repeated\n");
    output.dictionary.macros.insert_or_assign("$M5", "line five in $P7 and $M9\n");
    // No token names $M9. It is kept because this value refers to it, and it is numbered after the
    // macros the tokens name, as $M4.
    output.dictionary.macros.insert_or_assign("$M9", "only inside another entry\n");

    renumber_placeholders(output, InputPlaceholders{});

    std::vector<Token> expected_tokens = {Token::text("cc $P1/x.c and $P1\n"),
                                          Token::dict_ref("$M2"),
                                          Token::text("echo $M1 and $M12x stay\n"),
                                          Token::dict_ref("$M3"),
                                          Token::diff("$M3", "0:a->b"),
                                          Token::dict_ref("$M3 $M2")};
    EXPECT_EQ(output.tokens, expected_tokens);
    // An entry nothing refers to is dropped.
    const std::vector<std::pair<std::string, std::string>> paths = {{"$P1", "/usr/include/project/"}};
    EXPECT_EQ(entries(output.dictionary.paths), paths);
    const std::vector<std::pair<std::string, std::string>> macros = {
        {"$M2", "line five in $P1 and $M4\n"}, {"$M3", "line two repeated\n"}, {"$M4", "only inside another entry\n"}};
    EXPECT_EQ(entries(output.dictionary.macros), macros);
}

TEST(PlaceholderRenumbering, RenamesOnlyExactKeysAndSkipsEveryNumberTheInputHolds) {
    // Neither $P01 nor $M1abc is a key, but they still take number 1 in their families. The last
    // word spells $M2 once its colour escape is left out, so it takes 2. That leaves $P2 for the
    // path and $M3 for the macro.
    const std::string input = "note $P01 and $M1abc and $M\x1b[0m2\n";
    CompressionOutput output;
    output.tokens.push_back(Token::text("note $P01 and $M1abc and $M\x1b[0m2\n"));
    output.tokens.push_back(Token::dict_ref("$M7"));
    output.tokens.push_back(Token::text("$P1/x.c\n"));
    output.dictionary.paths.insert_or_assign("$P1", "/srv/app/a/");
    output.dictionary.macros.insert_or_assign("$M7", "repeated line\n");
    InputPlaceholders words;
    words.collect(input);

    renumber_placeholders(output, words);

    std::vector<Token> expected_tokens = {Token::text("note $P01 and $M1abc and $M\x1b[0m2\n"), Token::dict_ref("$M3"),
                                          Token::text("$P2/x.c\n")};
    EXPECT_EQ(output.tokens, expected_tokens);
    const std::vector<std::pair<std::string, std::string>> paths = {{"$P2", "/srv/app/a/"}};
    EXPECT_EQ(entries(output.dictionary.paths), paths);
    const std::vector<std::pair<std::string, std::string>> macros = {{"$M3", "repeated line\n"}};
    EXPECT_EQ(entries(output.dictionary.macros), macros);
}

// Entries nothing refers to are dropped, whatever their texts (shorter
// texts, texts that differ only past eight or sixteen bytes, bytes past 0x7F
// and NUL bytes), and take no number: the entries referred to are numbered
// from 1 in the order they first appear.
TEST(PlaceholderRenumbering, DropsUnreferencedEntriesWhateverTheirTexts) {
    using namespace std::string_literals;
    // The s suffix keeps the literal's full length; without it a string built from the literal
    // would end at the first NUL, and some of these texts would become equal.
    const std::vector<std::string> texts = {"abcdefgh2\n"s,
                                            "ab"s,
                                            "ab\0"s,
                                            "ab\0c"s,
                                            "abcdefgh1\n"s,
                                            "\xC3\xA9t\xC3\xA9"s,
                                            "abcdefgh"s,
                                            "abcdefg"s,
                                            "Zebra stripe"s,
                                            "ab\x7F"s,
                                            "ab\x80"s,
                                            "abcdefgh1"s,
                                            "abcdefghijklmnop2"s,
                                            "abcdefghijklmnop1"s,
                                            "abcdefghijklmno"s,
                                            "abcdefghijklmno\0"s,
                                            "abcdefghij\0"s,
                                            "abcdefghij"s,
                                            "abcdefghij\x80"s};
    CompressionOutput output;
    output.tokens.push_back(Token::text("no reference here, then $M19 and $M3\n"));
    // Keyed in reverse, so that neither key order nor insertion order is the text order.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // With nineteen texts the first is keyed $M19 and the last $M1.
        output.dictionary.macros.insert_or_assign("$M" + std::to_string(texts.size() - i), texts[i]);
    }

    renumber_placeholders(output, InputPlaceholders{});

    // $M19 holds texts[0], and $M3 holds texts[16], since 19 - 16 = 3. The other seventeen entries
    // are gone.
    const std::vector<std::pair<std::string, std::string>> expected = {{"$M1", texts[0]}, {"$M2", texts[16]}};
    EXPECT_EQ(entries(output.dictionary.macros), expected);
    EXPECT_EQ(output.tokens, std::vector<Token>{Token::text("no reference here, then $M1 and $M2\n")});
}

// A result renamed with 32-bit lists and at full width (by a lowered limit)
// reads the same: numbers skip the words the input holds wherever they
// fall, sections of one family take their orders as places, and sections
// holding a family spread over two, or a key that is no name, are sorted.
TEST(PlaceholderRenumbering, EveryWidthGivesTheOneResult) {
    struct Case {
        const char* what;
        std::vector<Token> tokens;
        std::vector<std::pair<std::string, std::string>> paths;
        std::vector<std::pair<std::string, std::string>> macros;
        std::vector<Token> expected_tokens;
        std::vector<std::pair<std::string, std::string>> expected_paths;
        std::vector<std::pair<std::string, std::string>> expected_macros;
    };
    // In the first case the input words below take 2, 3, 5 and 10 from the $P family, so $P40,
    // $P7, $P9, $P12 and $P3 become 1, 4, 6, 7 and 8, and the unread $P41 is dropped. In the
    // second, $M6 stands in both sections and gets the one name $M3 in each, while plain and note,
    // being no names, stay without any reference. In the third, $M6 lies among the paths but still
    // counts on from the macros' $M1.
    const std::vector<Case> cases = {
        {"one family a section",
         {Token::text("$P40 $P7 $P9 $P12\n"), Token::dict_ref("$M8"), Token::text("$P3 $M4\n")},
         {{"$P3", "/c"}, {"$P7", "/b"}, {"$P9", "/d $P12"}, {"$P12", "/e"}, {"$P40", "/a"}, {"$P41", "/unread"}},
         {{"$M4", "four"}, {"$M8", "eight $M4"}},
         {Token::text("$P1 $P4 $P6 $P7\n"), Token::dict_ref("$M1"), Token::text("$P8 $M3\n")},
         {{"$P1", "/a"}, {"$P4", "/b"}, {"$P6", "/d $P7"}, {"$P7", "/e"}, {"$P8", "/c"}},
         {{"$M1", "eight $M3"}, {"$M3", "four"}}},
        {"families spread, keys that are no names and a key in two sections",
         {Token::text("$M5 $P2 $M6 $P1\n"), Token::dict_ref("$P5")},
         {{"$P1", "/one"}, {"$P2", "/two"}, {"$M6", "six in paths"}, {"plain", "kept"}, {"$P5", "five $M7"}},
         {{"$M5", "five"}, {"$M7", "seven"}, {"$M6", "six in macros"}, {"note", "kept too"}},
         {Token::text("$M1 $P1 $M3 $P4\n"), Token::dict_ref("$P6")},
         {{"$M3", "six in paths"}, {"$P1", "/two"}, {"$P4", "/one"}, {"$P6", "five $M4"}, {"plain", "kept"}},
         {{"$M1", "five"}, {"$M3", "six in macros"}, {"$M4", "seven"}, {"note", "kept too"}}},
        {"a family in another's section",
         {Token::text("$M5 $M6 $P7\n")},
         {{"$P7", "/seven"}, {"$M6", "six"}},
         {{"$M5", "five"}},
         {Token::text("$M1 $M3 $P1\n")},
         {{"$M3", "six"}, {"$P1", "/seven"}},
         {{"$M1", "five"}}},
    };
    // Words of the input: the numbers they hold are never given.
    InputPlaceholders words;
    words.collect("$P2 $P3 $P5 $M2 and $P10x");
    for (const Case& c : cases) {
        // The cases hold eight, nine and three entries, so the small limits fall below or right on
        // these counts, and the last is the library's own limit. The expected result is the same
        // for each.
        for (const std::size_t narrow_limit : {std::size_t{0}, std::size_t{1}, std::size_t{3}, kEntriesRenamedNarrow}) {
            CompressionOutput output;
            output.tokens = c.tokens;
            for (const auto& [key, value] : c.paths) output.dictionary.paths.insert_or_assign(key, value);
            for (const auto& [key, value] : c.macros) output.dictionary.macros.insert_or_assign(key, value);

            renumber_placeholders(output, words, narrow_limit);

            EXPECT_EQ(output.tokens, c.expected_tokens) << c.what << ' ' << narrow_limit;
            EXPECT_EQ(entries(output.dictionary.paths), c.expected_paths) << c.what << ' ' << narrow_limit;
            EXPECT_EQ(entries(output.dictionary.macros), c.expected_macros) << c.what << ' ' << narrow_limit;
        }
    }
}

// Two keys of a section that name one entry share its order: the section is
// sorted, the keys in their places, both under the entry's new name.
TEST(PlaceholderRenumbering, KeysNamingOneEntryKeepTheirPlaces) {
    // The list is built directly because a map filled by insert_or_assign would keep just one of
    // two equal keys.
    SectionEntries sections;
    sections[0] = testing::list_of({{"$P4", "/four"}, {"$P4", "/four again"}});
    RunCompressionOutput output;
    output.tokens = RunTokens(std::vector<Token>{Token::text("$P4\n")});

    renumber_placeholders(output, std::move(sections), InputPlaceholders{});

    // The numbered lists are optional, so their presence is asserted before they are read, and the
    // size before the entries are indexed.
    ASSERT_TRUE(output.numbered_entries);
    const SectionList& paths = (*output.numbered_entries)[0];
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths.key(0), "$P1");
    EXPECT_EQ(paths.value(0), "/four");
    EXPECT_EQ(paths.key(1), "$P1");
    EXPECT_EQ(paths.value(1), "/four again");
    // Gathering is called on the moved tokens, so it comes last, after the checks on the lists.
    EXPECT_EQ(std::move(output.tokens).gathered(), std::vector<Token>{Token::text("$P1\n")});
}

}  // namespace
}  // namespace zantibrel
