#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/line_feed_endings/line_feed_endings.hpp"

namespace zantibrel {
namespace {

TEST(LineFeedEndings, DropsTheCarriageReturnsTheRuleDropsInPlace) {
    struct Case {
        std::string_view text;
        FinalCarriageReturn final_cr;
        std::string_view expected;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", FinalCarriageReturn::dropped, "a\nb\n"},
        {"a\rb\n", FinalCarriageReturn::dropped, "a\rb\n"},
        {"a\r\r\n", FinalCarriageReturn::dropped, "a\r\n"},
        {"a\r", FinalCarriageReturn::dropped, "a"},
        {"a\r", FinalCarriageReturn::kept, "a\r"},
        {"\r\r\r", FinalCarriageReturn::dropped, "\r\r"},
        {"\r\r\r", FinalCarriageReturn::kept, "\r\r\r"},
        {"x\r\n\r\r\ny\r", FinalCarriageReturn::dropped, "x\n\r\ny"},
        {"", FinalCarriageReturn::dropped, ""},
        {"no returns\n", FinalCarriageReturn::dropped, "no returns\n"},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        const std::size_t capacity_before = text.capacity();
        EXPECT_EQ(drop_carriage_returns_in_place(text, c.final_cr), c.text.size() - c.expected.size()) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(text.capacity(), capacity_before) << "the text moved: " << c.text;
    }
}

TEST(LineFeedEndings, ALastLineWithoutALineFeedGainsOne) {
    EXPECT_TRUE(gains_final_line_feed("a"));
    EXPECT_TRUE(gains_final_line_feed("a\r"));
    EXPECT_FALSE(gains_final_line_feed("a\n"));
    EXPECT_FALSE(gains_final_line_feed(""));
}

}  // namespace
}  // namespace zantibrel
