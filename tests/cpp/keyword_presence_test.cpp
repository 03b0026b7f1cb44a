/*
 * Checks that a presence search gives the same flags as a full search of the same keyword list,
 * one flag per listed keyword. Hand-made cases pin the flags themselves and compare both searches,
 * and a seeded random test then compares the two on short texts with many shared prefixes.
 */
#include "base/utils/keyword_presence.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/aho_corasick.hpp"

namespace zantibrel {
namespace {

// What AhoCorasick reports of the same list: the keywords it finds at least once.
std::vector<bool> reported_by_full_table(const std::vector<std::string_view>& keywords, std::string_view text) {
    std::vector<bool> reported(keywords.size(), false);
    // A match carries its keyword's index in the list, so several occurrences of one keyword set
    // the same flag.
    for (const AhoCorasick::Match& match : AhoCorasick(keywords).find_all(text)) reported[match.pattern] = true;
    return reported;
}

TEST(KeywordPresence, FindsWhatTheFullTableFinds) {
    struct Case {
        const char* name;
        std::vector<std::string_view> keywords;
        std::string_view text;
        std::vector<bool> expected;
    };
    // In "ushers", "she" starts at 1 and "he" and "hers" both start at 2, so the last two are
    // reached only by falling back from "she". In "abcabd", "abcd" breaks off after "abc", yet the
    // "bc" inside it must still be flagged.
    const std::vector<Case> cases = {
        {"overlapping keywords through failure links",
         {"he", "she", "his", "hers"},
         "ushers",
         {true, true, false, true}},
        {"a keyword inside another that fails late", {"abcd", "bc", "bcx"}, "abcabd", {false, true, false}},
        {"a keyword listed twice is found under its first listing",
         {"error here", "x", "error here"},
         "an error here",
         {true, false, false}},
        {"the empty keyword occurs in every text", {"", "zz"}, "", {true, false}},
        {"bytes past ASCII, a NUL and a lone CR",
         {"\xC3\xA9t\xC3\xA9", std::string_view("a\0b", 3), "\r"},
         std::string_view("caf\xC3\xA9t\xC3\xA9 a\0b\r", 13),
         {true, true, true}},
        {"nothing occurs", {"fatal: disk", "panic"}, "all fine\nfatal:disk", {false, false}},
        {"whole lines, one of them only as part of a longer line",
         {"E   assert 1 == 2", "FAILED test_a.py::test_one"},
         "header\n> E   assert 1 == 2 (compacted)\nFAILED test_a.py::test_two\n",
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeywordPresence(c.keywords).occurring_in(c.text), c.expected);
        EXPECT_EQ(KeywordPresence(c.keywords).occurring_in(c.text), reported_by_full_table(c.keywords, c.text));
    }
}

// Keywords cut from the text itself, so that many occur, and from another
// text of the same bytes, over an alphabet small enough that shared
// prefixes and failure paths are common.
TEST(KeywordPresence, AgreesWithTheFullTableOnRandomKeywordsAndTexts) {
    std::mt19937 random(36);
    // The NUL is added on its own, after the seven counted bytes, which makes an alphabet of
    // eight.
    const std::string alphabet = std::string("abc -\xc3\n", 7) + '\0';
    std::string texts[2];
    for (int round = 0; round < 2000; ++round) {
        for (std::string& text : texts) {
            text.resize(random() % 61);
            std::generate(text.begin(), text.end(), [&] { return alphabet[random() % alphabet.size()]; });
        }
        std::vector<std::string_view> keywords(1 + random() % 12);
        for (std::string_view& keyword : keywords) {
            const std::string_view source = texts[random() % 2];
            // The start may equal the source's size, which substr accepts and answers with an
            // empty view, so empty keywords turn up as well as repeated ones. The views point into
            // texts, which stay unchanged until the next round.
            keyword = source.substr(random() % (source.size() + 1), random() % 9);
        }
        EXPECT_EQ(KeywordPresence(keywords).occurring_in(texts[0]), reported_by_full_table(keywords, texts[0]))
            << texts[0];
    }
}

}  // namespace
}  // namespace zantibrel
