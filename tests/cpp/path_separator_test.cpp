/*
 * Checks the forward and backward separator searches in two ways: against offsets worked out by
 * hand, and against the standard find_first_of and find_last_of over the same two characters. The
 * hand-written tables pin the meaning of an offset, while the sweep over a 70-byte text covers
 * positions a short table would miss.
 */
#include "base/utils/path_separator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {
namespace {

TEST(PathSeparator, FindsTheFirstSlashOrBackslashFromTheStart) {
    struct Case {
        std::string_view text;
        std::size_t from;
        std::size_t expected;
    };
    constexpr std::size_t none = std::string_view::npos;
    // Offsets count bytes, not letters: the two-byte letter before the slash puts it at 2. A start
    // equal to the length is allowed and finds nothing, as "end/" from 4 shows.
    const std::vector<Case> cases = {
        {"", 0, none},    {"no separator here", 0, none}, {"src/main.c", 0, 3}, {"C:\\dir/x", 0, 2}, {"a/b\\c", 2, 3},
        {"a/b", 2, none}, {"\xC3\xA9/\xC3\xA9", 0, 2},    {"end/", 4, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_path_separator(c.text, c.from), c.expected) << c.text << " from " << c.from;
        EXPECT_EQ(find_path_separator(c.text, c.from), c.text.find_first_of("/\\", c.from)) << c.text;
    }
    EXPECT_TRUE(contains_path_separator("x\\y"));
    EXPECT_FALSE(contains_path_separator("x y"));
}

// A separator at every place of a text longer than a few blocks of sixteen
// bytes, searched from every place, is found where find_first_of finds it.
TEST(PathSeparator, AgreesWithFindFirstOfAcrossBlocks) {
    const std::string plain(70, 'x');
    for (std::size_t at = 0; at < plain.size(); ++at) {
        for (const char separator : {'/', '\\'}) {
            std::string text = plain;
            text[at] = separator;
            // Puts a byte above 0x7F elsewhere in the text. It never lands on the separator: that
            // would need 6 * at + 3 to be a multiple of 70, but the sum is odd. For at = 10 it
            // goes to 73 % 70 = 3.
            text[(at * 7 + 3) % text.size()] = '\xC3';
            for (std::size_t from = 0; from <= text.size(); ++from) {
                ASSERT_EQ(find_path_separator(text, from), text.find_first_of("/\\", from)) << at << " " << from;
            }
        }
    }
    EXPECT_EQ(find_path_separator(plain), std::string_view::npos);
}

TEST(PathSeparator, FindsTheLastSlashOrBackslashAsFindLastOfDoes) {
    struct Case {
        std::string_view text;
        std::size_t expected;
    };
    constexpr std::size_t none = std::string_view::npos;
    const std::vector<Case> cases = {
        {"", none},  {"name", none}, {"/", 0},    {"a/b\\c", 3},
        {"dir/", 3}, {"\\root", 0},  {"a//b", 2}, {"\xC3\xA9/\xC3\xA9", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_last_path_separator(c.text), c.expected) << c.text;
        EXPECT_EQ(find_last_path_separator(c.text), c.text.find_last_of("/\\")) << c.text;
    }
}

}  // namespace
}  // namespace zantibrel
