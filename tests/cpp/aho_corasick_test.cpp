#include "core/text_search/aho_corasick.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zantibrel {
namespace {

using Match = AhoCorasick::Match;

TEST(AhoCorasick, FindsEveryOccurrenceIncludingOverlaps) {
    const AhoCorasick searcher({"he", "she", "his", "hers"});
    EXPECT_EQ(searcher.find_all("ushers"),
              (std::vector<Match>{{1, 1, 4}, {0, 2, 4}, {3, 2, 6}}));
    EXPECT_EQ(searcher.find_all("ahishe"), (std::vector<Match>{{2, 1, 4}, {1, 3, 6}, {0, 4, 6}}));
    EXPECT_TRUE(searcher.find_all("nothing").empty());
}

TEST(AhoCorasick, FirstMatchEndsEarliestAndIsLongestThere) {
    struct Case {
        std::string text;
        std::optional<Match> first;
    };
    const AhoCorasick searcher({"abcd", "bc", "c", "xyz"});
    const std::vector<Case> cases = {
        {"abcd", Match{1, 1, 3}},   // "bc" and "c" end together: the longer wins
        {"zzc", Match{2, 2, 3}},
        {"xyzabcd", Match{3, 0, 3}},
        {"", std::nullopt},
        {"ab", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searcher.find_first(c.text), c.first) << c.text;
        EXPECT_EQ(searcher.contains_any(c.text), c.first.has_value()) << c.text;
    }
}

TEST(AhoCorasick, AsciiCaseInsensitiveOnlyWhenAsked) {
    const AhoCorasick sensitive({"Error", "FAIL"});
    const AhoCorasick insensitive({"Error", "FAIL"}, AhoCorasick::CaseMode::AsciiInsensitive);
    EXPECT_FALSE(sensitive.contains_any("error: fail"));
    EXPECT_EQ(insensitive.find_all("error: fail"), (std::vector<Match>{{0, 0, 5}, {1, 7, 11}}));
    // Only ASCII letters fold: "É" and "é" stay different.
    const AhoCorasick accented({"\xC3\x89T\xC3\x89"}, AhoCorasick::CaseMode::AsciiInsensitive);
    EXPECT_TRUE(accented.contains_any("\xC3\x89t\xC3\x89"));
    EXPECT_FALSE(accented.contains_any("\xC3\xA9t\xC3\xA9"));
}

TEST(AhoCorasick, EmptyAndRepeatedKeywordsAndBinaryText) {
    const AhoCorasick searcher({"", "ab", "ab", std::string_view("\0\xff", 2)});
    EXPECT_EQ(searcher.pattern_count(), 4u);
    EXPECT_FALSE(searcher.contains_any("xyz"));
    EXPECT_EQ(searcher.find_all("abab"), (std::vector<Match>{{1, 0, 2}, {1, 2, 4}}));
    EXPECT_EQ(searcher.find_first(std::string_view("x\0\xff", 3)), (Match{3, 1, 3}));
}

TEST(AhoCorasick, LongRepetitiveTextIsScannedOnce) {
    // A worst case for naive search: many partial matches that fail late.
    const AhoCorasick searcher({std::string(1000, 'a') + "b"});
    const std::string text = std::string(200000, 'a') + "b";
    EXPECT_EQ(searcher.find_all(text), (std::vector<Match>{{0, 199000, 200001}}));
}

}  // namespace
}  // namespace zantibrel
