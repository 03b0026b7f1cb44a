#include "core/utils/ascii_classes.hpp"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace zantibrel
