#include "core/text_slicer/stack_frame_words.hpp"

#include <gtest/gtest.h>

#include "random_text.hpp"

namespace zantibrel {
namespace {

void expect_as_pattern(std::string_view text) {
    EXPECT_EQ(holds_stack_frame_words(text), stack_frame_regex().is_match(text)) << text;
}

TEST(StackFrameWords, FindsWhatThePatternFinds) {
    const std::pair<std::string, bool> cases[] = {
        {"    at Object.<anonymous> (/app/index.js:3:9)", true},
        {"  File \"x.py\", line 3, in main", true},
        {"format\t\tx", true},
        {"at (", true},
        {"at ", false},
        {"in  , at\n", false},
        {"no frames here", false},
        // Typographic quotes are neither blanks nor frame-word bytes.
        {"note: in function \xE2\x80\x98main\xE2\x80\x99:", true},
        {"at \xE2\x80\x98main\xE2\x80\x99", false},
        {"\xE2\x80\x98 at\xE2\x80\x99 x", false},
        {"", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(holds_stack_frame_words(text), expected) << text;
        expect_as_pattern(text);
    }
}

TEST(StackFrameWords, MatchesThePatternOnRandomTexts) {
    const std::vector<std::string> ascii_pieces = {"a", "t", "i", "n", "at", "in", " ", "\t", "\n", "\v", ":",
                                                   "(", ")", "<", ">", "[",  "]",  ".", ",",  "_",  "7"};
    // The two-byte letter and the no-break space send their texts to the
    // pattern; the typographic quotes and the dash, which are class-free, do
    // not.
    std::vector<std::string> pieces = ascii_pieces;
    pieces.insert(pieces.end(), {"\xC3\xA9", "\xC2\xA0", "\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x94"});
    // Short texts, and ASCII texts long enough to be read sixteen bytes a
    // step, with pairs across the steps' edges.
    const struct {
        const std::vector<std::string>& pieces;
        std::size_t max_pieces;
    } kinds[] = {{pieces, 10}, {ascii_pieces, 60}};
    std::mt19937 random(13);
    for (const auto& kind : kinds) {
        for (int round = 0; round < 5000; ++round) {
            expect_as_pattern(testing::random_text(random, kind.pieces, kind.max_pieces));
        }
    }
}

}  // namespace
}  // namespace zantibrel
