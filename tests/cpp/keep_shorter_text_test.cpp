#include "plugins/plugin_support/keep_shorter_text.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(KeepShorterText, KeepsTheCompactedTextOnlyWhenNotLonger) {
    struct Case {
        std::string source;
        std::string compacted;
        bool keeps_compacted;
    };
    const Case cases[] = {
        {"abcdef", "abc", true},
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"", "", true},
        {"", "\n", false},
        // Longer in full, though not in its core: the source is kept.
        {"abc", "abc\n", false},
        {"abc\r\n", "abc\n", true},
        // Not longer in full, but its core is longer than the source's.
        {"ab\n\n\n", "abcd\n", false},
        {"ab\r\r\n", "abc\n", false},
        {"ab\n\n", "ab\n", true},
    };
    for (const auto& c : cases) {
        const std::string expected = c.keeps_compacted ? c.compacted : c.source;
        EXPECT_EQ(keep_shorter_text(c.source, c.compacted), expected)
            << "source=" << ::testing::PrintToString(c.source)
            << " compacted=" << ::testing::PrintToString(c.compacted);
    }
}

}  // namespace
}  // namespace zantibrel
