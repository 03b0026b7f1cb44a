/*
 * Checks a search for many keywords at once against matches worked out by hand and against a slow
 * search that tries each keyword at each end. A match is written as keyword index, begin and
 * exclusive end, so an expected list fixes the order of the matches as well as their places. The
 * fixed cases cover overlaps, case folding, and empty and repeated keywords. The random test then
 * compares find_all with brute_force_matches, which has to keep the same order. The last test asks
 * contains_any_keyword about the entries of DISPATCH_KEYWORDS and about near misses.
 */
#include "base/utils/aho_corasick.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/plugin_dispatcher/dispatch_keywords.hpp"

namespace zantibrel {
namespace {

using Match = AhoCorasick::Match;

TEST(AhoCorasick, FindsEveryOccurrenceIncludingOverlaps) {
    const AhoCorasick searcher({"he", "she", "his", "hers"});
    // "she" (1 to 4) and "he" (2 to 4) end together, so the longer comes first; "hers" starts with
    // that same "he" but ends at 6 and comes last.
    EXPECT_EQ(searcher.find_all("ushers"), (std::vector<Match>{{1, 1, 4}, {0, 2, 4}, {3, 2, 6}}));
    EXPECT_EQ(searcher.find_all("ahishe"), (std::vector<Match>{{2, 1, 4}, {1, 3, 6}, {0, 4, 6}}));
    EXPECT_TRUE(searcher.find_all("nothing").empty());
    // Runs of bytes that start no keyword, before, between and after matches.
    EXPECT_EQ(searcher.find_all("xxxxhezzzzshizz.his"), (std::vector<Match>{{0, 4, 6}, {2, 16, 19}}));
}

TEST(AhoCorasick, FirstMatchEndsEarliestAndIsLongestThere) {
    struct Case {
        std::string text;
        std::optional<Match> first;
    };
    const AhoCorasick searcher({"abcd", "bc", "c", "xyz"});
    // The earliest end decides, not the earliest begin: in "abcd" the whole keyword begins at 0
    // but ends at 4, after "bc" has ended at 3.
    const std::vector<Case> cases = {
        {"abcd", Match{1, 1, 3}},  // "bc" and "c" end together: the longer wins
        {"zzc", Match{2, 2, 3}},  {"xyzabcd", Match{3, 0, 3}}, {"", std::nullopt}, {"ab", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searcher.find_first(c.text), c.first) << c.text;
        EXPECT_EQ(searcher.contains_any(c.text), c.first.has_value()) << c.text;
    }
}

TEST(AhoCorasick, FirstListedKeywordFoundWinsWhereverItStands) {
    const AhoCorasick searcher({"curl/", "bot", "mozilla/"}, AhoCorasick::CaseMode::AsciiInsensitive);
    // The expected value is an index into the keyword list, not a place in the text: "bot" (1)
    // beats "mozilla/" (2) although "Mozilla/" opens the text.
    const std::vector<std::pair<std::string, std::optional<std::size_t>>> cases = {
        {"Mozilla/5.0 (compatible; Googlebot/2.1)", 1},  // listed before, though it stands later
        {"mozilla/5.0 curl/8", 0},
        {"MOZILLA/5.0", 2},
        {"wget", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, listed] : cases) EXPECT_EQ(searcher.first_listed_in(text), listed) << text;
}

TEST(AhoCorasick, AsciiCaseInsensitiveOnlyWhenAsked) {
    const AhoCorasick sensitive({"Error", "FAIL"});
    const AhoCorasick insensitive({"Error", "FAIL"}, AhoCorasick::CaseMode::AsciiInsensitive);
    EXPECT_FALSE(sensitive.contains_any("error: fail"));
    EXPECT_EQ(insensitive.find_all("error: fail"), (std::vector<Match>{{0, 0, 5}, {1, 7, 11}}));
    // Only ASCII letters fold: "É" and "é" stay different.
    const AhoCorasick accented({"\xC3\x89T\xC3\x89"}, AhoCorasick::CaseMode::AsciiInsensitive);
    // The "T" inside the keyword folds to "t", while the bytes around it must be equal: \x89
    // against \xA9 is a mismatch.
    EXPECT_TRUE(accented.contains_any("\xC3\x89t\xC3\x89"));
    EXPECT_FALSE(accented.contains_any("\xC3\xA9t\xC3\xA9"));
}

TEST(AhoCorasick, EmptyAndRepeatedKeywordsAndBinaryText) {
    // The explicit length 2 keeps the zero byte in the keyword; read as a C string it would end
    // there and be empty.
    const AhoCorasick searcher({"ab", "ab", std::string_view("\0\xff", 2)});
    // A repeated keyword still counts and keeps its index, so the binary one is 2, yet matches of
    // "ab" are reported under index 0 alone.
    EXPECT_EQ(searcher.pattern_count(), 3u);
    EXPECT_FALSE(searcher.contains_any("xyz"));
    EXPECT_EQ(searcher.find_all("abab"), (std::vector<Match>{{0, 0, 2}, {0, 2, 4}}));
    EXPECT_EQ(searcher.find_first(std::string_view("x\0\xff", 3)), (Match{2, 1, 3}));
    // The empty keyword matches at every position.
    const AhoCorasick with_empty({"b", ""});
    // At end 2 both keywords match: "b" begins at 1 and the empty one at 2, so the longer "b" goes
    // first.
    EXPECT_EQ(with_empty.find_all("ab"), (std::vector<Match>{{1, 0, 0}, {1, 1, 1}, {0, 1, 2}, {1, 2, 2}}));
    EXPECT_EQ(with_empty.find_first(""), (Match{1, 0, 0}));
}

TEST(AhoCorasick, LongRepetitiveTextIsScannedOnce) {
    // A worst case for naive search: many partial matches that fail late.
    const AhoCorasick searcher({std::string(1000, 'a') + "b"});
    const std::string text = std::string(200000, 'a') + "b";
    // The keyword is 1001 bytes long and the text 200001, so the one match begins at 200001 - 1001
    // = 199000.
    EXPECT_EQ(searcher.find_all(text), (std::vector<Match>{{0, 199000, 200001}}));
}

TEST(AhoCorasick, FindsPatternsThroughFailureAndSuffixLinks) {
    struct Case {
        std::vector<std::string_view> patterns;
        std::string text;
        bool expected;
    };
    const Case cases[] = {
        {{"he", "she", "his", "hers"}, "ushers", true},
        {{"he", "she", "his", "hers"}, "hsihs", false},
        {{"abcd", "bce"}, "abce", true},  // the walk must fall back from "abc" to "bc"
        {{"abcd", "bc"}, "abcx", true},   // "bc" ends inside the longer prefix "abc"
        {{"abcd", "bc"}, "abdc", false},
        {{"aab"}, "aaab", true},
        {{"needle"}, "", false},
        {{}, "anything", false},
        {{""}, "", true},
        {{"\xC3\xA9"}, "caf\xC3\xA9", true},
        {{"\xC3\xA9"}, "caf\xC3\xA8", false},
    };
    for (const auto& c : cases) {
        const AhoCorasick matcher(c.patterns);
        EXPECT_EQ(matcher.contains_any(c.text), c.expected) << c.text;
    }
}

// Every occurrence found by trying each keyword at each end, ordered as
// find_all orders them: by end, then longest first, then list order.
std::vector<Match> brute_force_matches(const std::vector<std::string>& keywords, std::string_view text,
                                       AhoCorasick::CaseMode mode) {
    // Adding 32 turns 'A' (65) into 'a' (97). Bytes outside A to Z pass unchanged, so the byte
    // \xc3 has to match exactly in both modes.
    const auto fold = [mode](char c) {
        return mode == AhoCorasick::CaseMode::AsciiInsensitive && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    std::vector<Match> matches;
    // The end runs up to and including text.size(): the empty keyword matches there too, and an
    // empty text still gets one round.
    for (std::size_t end = 0; end <= text.size(); ++end) {
        // Lengths are enough to spot a repeat: two keywords of one length that match at the same
        // end equal the same folded bytes, so they are the same keyword.
        std::vector<std::size_t> seen_lengths;
        std::vector<Match> here;
        for (std::size_t k = 0; k < keywords.size(); ++k) {
            const std::string& keyword = keywords[k];
            // Without this check end - keyword.size() would wrap around, as both are unsigned, and
            // the index into the text would be out of range.
            if (keyword.size() > end) continue;
            bool equal = true;
            for (std::size_t i = 0; i < keyword.size() && equal; ++i) {
                equal = fold(keyword[i]) == fold(text[end - keyword.size() + i]);
            }
            // A keyword listed twice (after folding) reports its first listing only.
            if (!equal || std::find(seen_lengths.begin(), seen_lengths.end(), keyword.size()) != seen_lengths.end()) {
                continue;
            }
            seen_lengths.push_back(keyword.size());
            here.push_back({k, end - keyword.size(), end});
        }
        // With a shared end, a smaller begin means a longer match, so sorting by begin puts the
        // longest first.
        std::stable_sort(here.begin(), here.end(), [](const Match& a, const Match& b) { return a.begin < b.begin; });
        matches.insert(matches.end(), here.begin(), here.end());
    }
    return matches;
}

TEST(AhoCorasick, AgreesWithBruteForceOnRandomKeywordsAndTexts) {
    // The fixed seed and plain remainders, in place of a library distribution, give the same
    // keywords and texts on each run.
    std::mt19937 random(12);
    // Few letters and keywords of at most four bytes make overlaps, repeats and empty keywords
    // frequent; both cases of "a" and "b" make the two modes differ.
    const std::string alphabet = "abAB-\xc3";
    const auto random_text = [&](std::size_t max_length) {
        std::string text(random() % (max_length + 1), ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> keywords(1 + random() % 6);
        for (std::string& keyword : keywords) keyword = random_text(4);
        // The views point into the keyword strings, so they are taken once the strings are filled
        // and stay valid for the round.
        const std::vector<std::string_view> views(keywords.begin(), keywords.end());
        for (const auto mode : {AhoCorasick::CaseMode::Sensitive, AhoCorasick::CaseMode::AsciiInsensitive}) {
            const AhoCorasick searcher(views, mode);
            const std::string text = random_text(40);
            EXPECT_EQ(searcher.find_all(text), brute_force_matches(keywords, text, mode)) << text;
        }
    }
}

TEST(DispatchKeywords, MatchBytesExactlyAndAnywhere) {
    for (std::string_view keyword : DISPATCH_KEYWORDS) {
        EXPECT_TRUE(contains_any_keyword("lorem " + std::string(keyword) + " ipsum")) << keyword;
    }
    struct Case {
        std::string text;
        bool expected;
    };
    // The pairs show the limits of a match: case counts ("SELECT" but not "select"), a keyword may
    // begin inside a word ("xwarning:"), and "at" that closes the text is not enough though "look
    // at this" is.
    const Case cases[] = {
        {"select * from t", false},
        {"SELECT", true},
        {"word at", false},
        {"look at this", true},
        {"Warning 42", false},
        {"xwarning:", true},
        {"g+ and make(", false},
        {"abc 123 DEF", false},
        {"", false},
        {"caf\xC3\xA9 ol\xC3\xA9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(contains_any_keyword(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zantibrel
