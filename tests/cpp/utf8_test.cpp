#include "core/utils/utf8.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(Utf8, RepairReplacesEachIllFormedSequence) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xE2\x82", "\xEF\xBF\xBD"},            // truncated three-byte sequence: one replacement
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: each byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
    };
    for (const auto& c : cases) {
        EXPECT_EQ(repair_utf8(c.input), c.expected) << c.input;
        EXPECT_EQ(is_valid_utf8(c.input), c.input == c.expected) << c.input;
    }
}

TEST(Utf8, TruncationBacksOffToACharacterBoundary) {
    const std::string text = "ab\xC3\xA9" "c";
    EXPECT_EQ(truncate_utf8(text, 3), "ab");
    EXPECT_EQ(truncate_utf8(text, 4), "ab\xC3\xA9");
    EXPECT_EQ(truncate_utf8(text, 99), text);
}

}  // namespace
}  // namespace zantibrel
