#include "base/utils/ascii_classes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace zantibrel {
namespace {

// One byte above ASCII anywhere in texts of every length up to a few wide
// rounds makes the text non-ASCII; without it the text is ASCII.
TEST(AsciiClasses, IsAsciiTextSeesAHighByteAnywhere) {
    for (std::size_t length = 0; length <= 150; ++length) {
        std::string text(length, '~');
        EXPECT_TRUE(is_ascii_text(text)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            text[at] = '\x80';
            EXPECT_FALSE(is_ascii_text(text)) << length << " " << at;
            text[at] = '\x7F';
        }
    }
}

// Two bytes above ASCII at any places in texts of every length up to a few
// words: the search from every start finds the first of them at or after it.
TEST(AsciiClasses, FindPastAsciiFindsTheFirstHighByteFromAnyStart) {
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t first = 0; first <= length; ++first) {
            for (std::size_t second = first; second <= length; second += 3) {
                std::string text(length, '\x7F');
                if (first < length) text[first] = '\x80';
                if (second < length) text[second] = '\xFF';
                for (std::size_t from = 0; from <= length; ++from) {
                    const std::size_t expected = from <= first ? first : from <= second ? second : length;
                    EXPECT_EQ(find_past_ascii(text, from), expected)
                        << length << " " << first << " " << second << " " << from;
                }
            }
        }
    }
}

// Exactly 0-9, a-f and A-F among all byte values are hexadecimal digits.
TEST(AsciiClasses, HexDigitsAreTheTwentyTwoOfBothCases) {
    const std::string_view digits = "0123456789abcdefABCDEF";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(is_ascii_hex_digit(c), digits.find(c) != std::string_view::npos) << byte;
    }
}

// The letter, case and digit classes and the case mappings over every byte:
// only A to Z and a to z are letters and change case, only 0 to 9 are digits.
TEST(AsciiClasses, LettersDigitsAndCaseOverEveryByte) {
    const std::string_view upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string_view lower = "abcdefghijklmnopqrstuvwxyz";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const std::size_t up = upper.find(c);
        const std::size_t low = lower.find(c);
        EXPECT_EQ(is_ascii_upper(c), up != std::string_view::npos) << byte;
        EXPECT_EQ(is_ascii_lower(c), low != std::string_view::npos) << byte;
        EXPECT_EQ(is_ascii_digit(c), byte >= '0' && byte <= '9') << byte;
        EXPECT_EQ(is_ascii_word_char(c), is_ascii_upper(c) || is_ascii_lower(c) || is_ascii_digit(c) || c == '_');
        EXPECT_EQ(to_ascii_lower(c), up != std::string_view::npos ? lower[up] : c) << byte;
        EXPECT_EQ(to_ascii_upper(c), low != std::string_view::npos ? upper[low] : c) << byte;
    }
}

TEST(AsciiClasses, DigitRunsAreNonEmpty) {
    const std::pair<std::string_view, bool> cases[] = {
        {"0", true}, {"2024", true}, {"", false}, {"+1", false}, {"12a", false}, {"\xD9\xA3", false},  // Arabic-Indic 3
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(is_ascii_digits(text), expected) << text;
}

}  // namespace
}  // namespace zantibrel
