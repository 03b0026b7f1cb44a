#include "plugins/plugin_support/line_feed_restore.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escape_notation.hpp"

namespace zantibrel {
namespace {

TEST(LineFeedRestore, EveryLineEndsInOneLineFeed) {
    struct Case {
        std::string text;
        std::string dropped;  // a final carriage return dropped
        std::string kept;     // a final carriage return kept
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"a\n", "a\n", "a\n"},
        {"a\r\nb\r\n", "a\nb\n", "a\nb\n"},
        {"a\rb\r\n", "a\rb\n", "a\rb\n"},
        {"a\r", "a\n", "a\r\n"},
        {"\r\r\r", "\r\r\n", "\r\r\r\n"},
        {"\r\r\n\r", "\r\n\n", "\r\n\r\n"},
        {"x\ry\nz", "x\ry\nz\n", "x\ry\nz\n"},
        {"\r\r\r\r\n\r\r\ra\r\n", "\r\r\r\n\r\r\ra\n", "\r\r\r\n\r\r\ra\n"},
        {"\r\n\r\n\r", "\n\n\n", "\n\n\r\n"},
    };
    for (const auto& c : cases) {
        std::string dropped;
        append_with_lf_endings(dropped, c.text, FinalCarriageReturn::dropped);
        EXPECT_EQ(dropped, c.dropped) << testing::esc(c.text);
        std::string kept;
        append_with_lf_endings(kept, c.text, FinalCarriageReturn::kept);
        EXPECT_EQ(kept, c.kept) << testing::esc(c.text);
    }
}

}  // namespace
}  // namespace zantibrel
