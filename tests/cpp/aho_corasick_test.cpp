#include "core/utils/aho_corasick.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plugin_dispatcher/dispatch_keywords.hpp"

namespace zantibrel {
namespace {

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

TEST(DispatchKeywords, MatchBytesExactlyAndAnywhere) {
    for (std::string_view keyword : DISPATCH_KEYWORDS) {
        EXPECT_TRUE(contains_any_keyword("lorem " + std::string(keyword) + " ipsum")) << keyword;
    }
    struct Case {
        std::string text;
        bool expected;
    };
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
