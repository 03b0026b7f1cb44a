#include "core/compression_pipeline/placeholder_renumbering.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zantibrel {
namespace {

std::vector<std::pair<std::string, std::string>> entries(const StringMap& section) {
    return {section.begin(), section.end()};
}

TEST(PlaceholderRenumbering, NumbersByFirstAppearanceAndSkipsNumbersTheTextUses) {
    CompressionOutput output;
    output.tokens.push_back(Token::text("cc $P7/x.c and $P7\n"));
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
        output.dictionary.macros.insert_or_assign("$M" + std::to_string(texts.size() - i), texts[i]);
    }

    renumber_placeholders(output, InputPlaceholders{});

    const std::vector<std::pair<std::string, std::string>> expected = {{"$M1", texts[0]}, {"$M2", texts[16]}};
    EXPECT_EQ(entries(output.dictionary.macros), expected);
    EXPECT_EQ(output.tokens, std::vector<Token>{Token::text("no reference here, then $M1 and $M2\n")});
}

}  // namespace
}  // namespace zantibrel
