#include "core/utils/ascii_classes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

// Exactly 0-9, a-f and A-F among all byte values are hexadecimal digits.
TEST(AsciiClasses, HexDigitsAreTheTwentyTwoOfBothCases) {
    const std::string_view digits = "0123456789abcdefABCDEF";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(is_ascii_hex_digit(c), digits.find(c) != std::string_view::npos) << byte;
    }
}

}  // namespace
}  // namespace zantibrel
