#include "core/utils/unicode_space.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(UnicodeSpace, TrimsUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string input;
        std::string trimmed;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"\xC2\xA0x\xC2\xA0", "x"},                       // no-break space
        {"\xE3\x80\x80x y\xE2\x80\x8A", "x y"},            // ideographic space, hair space
        {"\xC2\x85\xE2\x80\xA8x\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F\xE1\x9A\x80", "x"},
        // Characters that share bytes with white space but are not white space.
        {"\xE2\x80\x8B", "\xE2\x80\x8B"},                  // zero-width space
        {"\xE2\x80\x85", ""},                              // four-per-em space
        {"x\xC3\xA0", "x\xC3\xA0"},                        // a-grave ends in 0xA0
        {"\xE2\x80\x94", "\xE2\x80\x94"},                  // em dash
        {" \xC2\xA0\t x \xE3\x80\x80\n", "x"},           // ASCII and other spaces mixed
        {"\x1C x \x1F", "\x1C x \x1F"},                    // separators are no white space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim_unicode_space(c.input), c.trimmed) << c.input;
        EXPECT_EQ(is_blank(c.input), c.trimmed.empty()) << c.input;
    }
}

}  // namespace
}  // namespace zantibrel
