#include "core/utils/text_search.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(TextSearch, ContainsIgnoringAsciiCase) {
    struct Case {
        std::string_view text;
        std::string_view needle;
        bool expected;
    };
    const Case cases[] = {
        {"No Changes. Your infra", "no changes.", true}, {"NO CHANGES.", "no changes.", true},
        {"no change", "no changes.", false},             {"\u00c9CHO", "\u00e9cho", false},
        {"", "x", false},                                {"abc", "", true},
        {"$ TERRAFORM PLAN", "terraform plan", true},    {"x PLAY [web]", "play [", true},
        {"PLAY[web]", "play [", false},                  {"[plan:]", "plan:", true},
        {"lan:", "plan:", false},                        {"Release \"web\"", "release \"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(contains_ignoring_ascii_case(c.text, c.needle), c.expected) << c.text;
}

TEST(TextSearch, ContainsTextByteForByte) {
    EXPECT_TRUE(contains("Hash: 4f2a", "Hash: "));
    EXPECT_FALSE(contains("end Hash:", "Hash: "));
    EXPECT_FALSE(contains("vite", "VITE"));
    EXPECT_TRUE(contains("", ""));
}

TEST(TextSearch, CountsNonOverlappingOccurrences) {
    EXPECT_EQ(count_occurrences("aaaa", "aa"), 2u);
    EXPECT_EQ(count_occurrences("Downloading a\nDownloading b\ndownloading c", "Downloading "), 2u);
    EXPECT_EQ(count_occurrences("abc", ""), 0u);
}

}  // namespace
}  // namespace zantibrel
