/*
 * Checks text search helpers in two ways. Tables of fixed cases pin the edge answers: empty texts,
 * empty needles, letter case, blanks and bytes past ASCII. The run and byte-set searches are also
 * compared on random texts with a slow reference, either a plain count written here or the
 * standard library's own search. The generators start from constant seeds, so the same texts come
 * up on each run and a failure can be repeated from its printed text.
 */
#include "base/utils/text_search.hpp"

#include "base/utils/ascii_classes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zantibrel {
namespace {

TEST(TextSearch, ContainsIgnoringAsciiCase) {
    struct Case {
        std::string_view text;
        std::string_view needle;
        bool expected;
    };
    // Needles are in lower case and only the text is folded. Blanks count: "PLAY[web]" does not
    // hold "play [". The accented pair differs in UTF-8 only by 0x89 against 0xA9, which is the
    // ASCII case bit, so folding each byte blindly would wrongly match it.
    const Case cases[] = {
        {"No Changes. Your infra", "no changes.", true},
        {"NO CHANGES.", "no changes.", true},
        {"no change", "no changes.", false},
        {"\u00c9CHO", "\u00e9cho", false},
        {"", "x", false},
        {"abc", "", true},
        {"$ TERRAFORM PLAN", "terraform plan", true},
        {"x PLAY [web]", "play [", true},
        {"PLAY[web]", "play [", false},
        {"[plan:]", "plan:", true},
        {"lan:", "plan:", false},
        {"Release \"web\"", "release \"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(contains_ignoring_ascii_case(c.text, c.needle), c.expected) << c.text;
}

TEST(TextSearch, StartsWithIgnoringAsciiCase) {
    struct Case {
        std::string_view text;
        std::string_view prefix;
        bool expected;
    };
    // The prefix must stand at the first byte, so "x SELECT" fails, and a text shorter than the
    // prefix, such as "selec", fails too. An empty prefix starts even an empty text.
    const Case cases[] = {
        {"SELECT * FROM t", "select", true},
        {"Select", "select", true},
        {"selec", "select", false},
        {"x SELECT", "select", false},
        {"[PLAN]", "[plan", true},
        {"{PLAN]", "[plan", false},
        {"\u00c9cho", "\u00e9", false},
        {"abc", "", true},
        {"", "", true},
        {"abc", "ABC", false},  // the prefix is written in lower case; an upper-case one matches nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(starts_with_ignoring_ascii_case(c.text, c.prefix), c.expected) << c.text << " / " << c.prefix;
    }
}

// The plain count of the longest run, the reference for has_byte_run.
bool has_run_by_counting(std::string_view text, std::size_t length) {
    std::size_t run = 0;
    for (const char c : text) {
        // A byte that is no digit drops the count to zero: "12x34" counts 1, 2, 0, 1, 2 and so
        // never reaches 3.
        run = is_ascii_digit(c) ? run + 1 : 0;
        if (run >= length) return true;
    }
    // Length 0 gets here only with an empty text, since otherwise the first byte already satisfies
    // run >= 0.
    return length == 0;
}

TEST(TextSearch, EqualsIgnoringAsciiCase) {
    EXPECT_TRUE(equals_ignoring_ascii_case("TimeGenerated", "timegenerated"));
    EXPECT_TRUE(equals_ignoring_ascii_case("/PING", "/ping"));
    EXPECT_TRUE(equals_ignoring_ascii_case("", ""));
    EXPECT_FALSE(equals_ignoring_ascii_case("/ping/", "/ping"));
    EXPECT_FALSE(equals_ignoring_ascii_case("[", "{"));                // 0x5B and 0x7B differ by the case bit only
    EXPECT_FALSE(equals_ignoring_ascii_case("\xC3\x89", "\xC3\xA9"));  // only ASCII letters fold
}

TEST(TextSearch, ByteRunOfAGivenLength) {
    struct Case {
        std::string_view text;
        std::size_t length;
        bool expected;
    };
    // In "12x3456789" the first run is too short, so the search must go on past the x to the run
    // of seven. "1x2x3x4" has four digits but no two side by side.
    const Case cases[] = {
        {"", 0, true},        {"", 1, false},     {"x", 0, true},          {"123", 3, true},      {"12x34", 3, false},
        {"x12x345", 3, true}, {"1234x", 4, true}, {"12x3456789", 6, true}, {"1x2x3x4", 2, false}, {"99", 3, false},
    };
    for (const auto& c : cases) EXPECT_EQ(has_byte_run(c.text, c.length, is_ascii_digit), c.expected) << c.text;
}

TEST(TextSearch, ByteRunAgreesWithCountingOnRandomTexts) {
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 60, ' ');
        // Mostly digits, so that long runs are broken at every place.
        for (char& c : text) c = random() % 5 == 0 ? 'x' : static_cast<char>('0' + random() % 10);
        // Lengths go from 0 to 11. Zero is drawn on purpose: both sides must then say true, even
        // for an empty text.
        const std::size_t length = random() % 12;
        EXPECT_EQ(has_byte_run(text, length, is_ascii_digit), has_run_by_counting(text, length))
            << text << " " << length;
    }
}

// Every longest run of at least the length, by plain counting: the reference
// for for_each_byte_run.
std::vector<std::pair<std::size_t, std::size_t>> runs_by_counting(std::string_view text, std::size_t length) {
    // Each pair is a begin and an end offset, the end being one past the last digit, in the order
    // of the text.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = begin;
        while (end < text.size() && is_ascii_digit(text[end])) ++end;
        // Without end > begin, a length of 0 would record an empty run at each byte that is no
        // digit.
        if (end > begin && end - begin >= length) runs.emplace_back(begin, end);
        // On a byte that is no digit, end equals begin, and the step of one keeps the loop from
        // standing still. For "12x345" and length 3, begin goes 0, 2, 3, 6 and only (3, 6) is
        // recorded.
        begin = std::max(end, begin + 1);
    }
    return runs;
}

TEST(TextSearch, EveryByteRunAgreesWithCountingOnRandomTexts) {
    std::mt19937 random(8);
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 60, ' ');
        for (char& c : text) c = random() % 4 == 0 ? 'x' : static_cast<char>('0' + random() % 10);
        // Lengths here go from 1 to 8, so the empty run is never asked for.
        const std::size_t length = 1 + random() % 8;
        std::vector<std::pair<std::size_t, std::size_t>> visited;
        // The callback returns true for each run, and the search must then go on: the comparison
        // below expects all the runs in order, not just the first.
        for_each_byte_run(text, length, is_ascii_digit, [&](std::size_t begin, std::size_t end) {
            visited.emplace_back(begin, end);
            return true;
        });
        EXPECT_EQ(visited, runs_by_counting(text, length)) << text << " " << length;
    }
}

TEST(TextSearch, BracketedTexts) {
    // The closing byte must be of the same kind as the opening one, a single bracket cannot serve
    // as both, and blanks around the text are not trimmed.
    const std::pair<std::string_view, bool> cases[] = {
        {"{}", true}, {"[1, 2]", true}, {"{\"a\": [1]}", true}, {"[}", false},  {"{]", false}, {"{", false},
        {"]", false}, {"", false},      {" {}", false},         {"{} ", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(is_bracketed(text), expected) << text;
}

TEST(TextSearch, ContainsTextByteForByte) {
    EXPECT_TRUE(contains("Hash: 4f2a", "Hash: "));
    // The text ends at the colon, so the needle's last blank has nothing to match.
    EXPECT_FALSE(contains("end Hash:", "Hash: "));
    EXPECT_FALSE(contains("vite", "VITE"));
    EXPECT_TRUE(contains("", ""));
}

TEST(TextSearch, CountsNonOverlappingOccurrences) {
    // Overlapping matches would start at 0, 1 and 2. The count resumes after each match, so only 0
    // and 2 are counted.
    EXPECT_EQ(count_occurrences("aaaa", "aa"), 2u);
    EXPECT_EQ(count_occurrences("Downloading a\nDownloading b\ndownloading c", "Downloading "), 2u);
    // An empty needle counts zero times, although the contains functions do find it.
    EXPECT_EQ(count_occurrences("abc", ""), 0u);
}

TEST(TextSearch, EndsWithIgnoringAsciiCase) {
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"3 files Added", "added", true}, {"ADDED", "added", true}, {"dded", "added", false},
        {"added ", "added", false},       {"x", "", true},
    };
    for (const auto& [text, suffix, expected] : cases) {
        EXPECT_EQ(ends_with_ignoring_ascii_case(text, suffix), expected) << text << " / " << suffix;
    }
}

TEST(TextSearch, ContainsAnyIgnoringAsciiCase) {
    EXPECT_TRUE(contains_any_ignoring_ascii_case("Merge COMPLETED here", {"merging with ", "merge completed"}));
    // The text is one letter short of the second phrase; a phrase must be held whole.
    EXPECT_FALSE(contains_any_ignoring_ascii_case("merge complete", {"merging with ", "merge completed"}));
    EXPECT_FALSE(contains_any_ignoring_ascii_case("anything", std::initializer_list<std::string_view>{}));
    // The phrases may come from a constant array as well as from a braced list.
    static constexpr std::array<std::string_view, 2> kWords{"abort", "rejected"};
    EXPECT_TRUE(contains_any_ignoring_ascii_case("push was REJECTED", kWords));
}

TEST(TextSearch, PhraseTestsOfALineAreByteForByte) {
    static constexpr std::array<std::string_view, 3> kPhrases{"--- ", "+++ ", "Index: "};
    struct Case {
        std::string_view text;
        bool starts;
        bool ends;
        bool holds;
    };
    // The columns are independent: "x +++ " ends with a phrase and holds it but does not start
    // with one. "---" lacks the phrase's blank and fails all three.
    const Case cases[] = {
        {"--- a/x", true, false, true},    {"x +++ ", false, true, true}, {"see Index: y", false, false, true},
        {"index: y", false, false, false}, {"---", false, false, false},  {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(starts_with_any(c.text, kPhrases), c.starts) << c.text;
        // The braced list repeats kPhrases, so both ways of passing phrases must give the same
        // answer. Keep the two in step when changing either.
        EXPECT_EQ(starts_with_any(c.text, {"--- ", "+++ ", "Index: "}), c.starts) << c.text;
        EXPECT_EQ(ends_with_any(c.text, {"--- ", "+++ ", "Index: "}), c.ends) << c.text;
        EXPECT_EQ(contains_any(c.text, kPhrases), c.holds) << c.text;
        EXPECT_EQ(contains_any(c.text, {"--- ", "+++ ", "Index: "}), c.holds) << c.text;
    }
    EXPECT_FALSE(contains_any("anything", std::initializer_list<std::string_view>{}));
    static constexpr std::array<std::string_view, 2> kLowerOpeners{"done.", "pull:"};
    EXPECT_TRUE(starts_with_any_ignoring_ascii_case("DONE. 3 files", kLowerOpeners));
    // The leading blank is not skipped.
    EXPECT_FALSE(starts_with_any_ignoring_ascii_case(" done.", kLowerOpeners));
}

// The first byte of a set, from every place of random texts over a small
// alphabet (NUL and a byte past ASCII among them), stands where
// find_first_of finds it; an empty set finds nothing.
TEST(TextSearch, FirstByteOfASetAgreesWithFindFirstOf) {
    // The length is given because the NUL inside would otherwise end the view after seven bytes.
    // The NUL set below needs its length for the same reason, or it would be empty.
    constexpr std::string_view kAlphabet("ab@=/\\-\0\xC3", 9);
    const std::vector<std::string_view> sets = {"@=", "/\\-", std::string_view("\0", 1), "\xC3", "", "a"};
    std::mt19937 random(11);
    for (int round = 0; round < 500; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = kAlphabet[random() % kAlphabet.size()];
        for (const std::string_view set : sets) {
            // Runs through size() and size() + 1, so that a start at the end or past it is also
            // asked and must give npos.
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                // ASSERT ends the test at the first mismatch, where EXPECT could print one for
                // each start of each text.
                ASSERT_EQ(find_first_byte_of(text, set, from), std::string_view(text).find_first_of(set, from))
                    << text << " from " << from;
            }
        }
    }
    EXPECT_EQ(find_first_byte_of("path/to=x", "@="), 7u);
    EXPECT_EQ(find_first_byte_of("plain", "@="), std::string_view::npos);
}

}  // namespace
}  // namespace zantibrel
