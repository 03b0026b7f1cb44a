#include <gtest/gtest.h>

#include <random>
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

// The rule, one byte at a time.
std::string kept_byte_by_byte(std::string_view text, FinalCarriageReturn final_cr) {
    std::string kept;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool last = at + 1 == text.size();
        const bool dropped =
            text[at] == '\r' && (last ? final_cr == FinalCarriageReturn::dropped : text[at + 1] == '\n');
        if (!dropped) kept += text[at];
    }
    return kept;
}

// Texts long enough to be gone through by blocks, with carriage returns from
// every other byte to one in a few hundred, before line feeds or bare, and
// runs of them across the blocks' bounds: written in place, into memory that
// starts before the text, and into memory of its own, the rule keeps the
// same bytes as taken one by one, and counts as many.
TEST(LineFeedEndings, TextsDenseWithCarriageReturnsKeepWhatTheRuleKeeps) {
    std::mt19937 random(65);
    for (int round = 0; round < 400; ++round) {
        const std::size_t spread = std::size_t{1} << (round % 9);
        std::string text(random() % 3000, 'a');
        for (char& byte : text) {
            if (random() % spread == 0) byte = "\r\n\r"[random() % 3];
        }
        if (round % 7 == 0) text += std::string(random() % 40, '\r');
        for (const FinalCarriageReturn final_cr : {FinalCarriageReturn::dropped, FinalCarriageReturn::kept}) {
            const std::string expected = kept_byte_by_byte(text, final_cr);
            std::string in_place = text;
            drop_carriage_returns_in_place(in_place, final_cr);
            ASSERT_EQ(in_place, expected) << round;
            const std::size_t ahead = random() % 40;
            std::string shifted = std::string(ahead, '-') + text;
            const std::size_t written =
                write_kept_by_line_feed_endings(std::string_view(shifted).substr(ahead), final_cr, shifted.data());
            ASSERT_EQ(shifted.substr(0, written), expected) << round;
            std::string apart(text.size(), '-');
            apart.resize(write_kept_by_line_feed_endings(text, final_cr, apart.data()));
            ASSERT_EQ(apart, expected) << round;
            ASSERT_EQ(count_kept_by_line_feed_endings(text, final_cr), expected.size()) << round;
        }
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
