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

// A source kept over a longer compaction is copied into the compaction's
// room when that room is about the source's size, and else into its own.
TEST(KeepShorterText, TheSourceTakesTheRoomOfALongerCompactionOfAboutItsSize) {
    const std::string source(1000, 's');
    for (const std::size_t room : {std::size_t{1001}, std::size_t{1120}, std::size_t{4000}}) {
        std::string compacted;
        compacted.reserve(room);
        compacted.assign(1001, 'c');
        const char* const compacted_room = compacted.data();
        const std::string kept = keep_shorter_text(source, std::move(compacted));
        EXPECT_EQ(kept, source);
        EXPECT_EQ(kept.data() == compacted_room, room <= 1125) << room;
    }
}

}  // namespace
}  // namespace zantibrel
