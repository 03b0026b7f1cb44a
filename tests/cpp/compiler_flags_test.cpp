#include "core/text_slicer/compiler_flags.hpp"

#include <gtest/gtest.h>

#include "random_text.hpp"

namespace zantibrel {
namespace {

void expect_flags_as_pattern(std::string_view text) {
    EXPECT_EQ(find_compiler_flags(text), compiler_flag_regex().find_all_whole(text)) << text;
}

TEST(CompilerFlags, FindsTheFlagsThePatternFinds) {
    struct Case {
        std::string text;
        std::vector<std::string_view> expected;
    };
    const Case cases[] = {
        {"gcc -DNDEBUG=1 -I/usr/include -O2 -std=c++20 -pipe -c a.c", {"-DNDEBUG=1", "-O2", "-std=c", "-pipe"}},
        {"-Wall -Wextra -fPIC -fomit-frame-pointer", {"-Wall", "-Wextra", "-fPIC", "-fomit-frame-pointer"}},
        {"-O -std= -D -Os -Oz3", {"-Oz3"}},
        {"--prefix=/usr a-b -m64", {"-m64"}},
        {"no flags here", {}},
        // Typographic quotes and arrows are no value bytes; a letter past
        // ASCII is.
        {"\xE2\x80\x98-Wall\xE2\x80\x99 -O2\xE2\x86\x92-Dx", {"-Wall", "-O2", "-Dx"}},
        {"-Dcaf\xC3\xA9 \xE2\x80\x98-I\xE2\x80\x99", {"-Dcaf\xC3\xA9"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_compiler_flags(c.text), c.expected) << c.text;
        expect_flags_as_pattern(c.text);
    }
}

TEST(CompilerFlags, MatchesThePatternOnRandomTexts) {
    // Flag letters, value bytes and breaks.
    const std::vector<std::string> ascii_pieces = {"-", "--", "D", "I", "O", "W", "f", "m",   "o",    "s",   "std=",
                                                   "z", "2",  "_", ".", "+", "=", " ", "all", "pipe", "PIC", "/"};
    // The two-byte letter sends its texts to the pattern; the typographic
    // quotes and the arrow, which are class-free, do not.
    std::vector<std::string> pieces = ascii_pieces;
    pieces.insert(pieces.end(), {"\xC3\xA9", "\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x86\x92"});
    std::mt19937 random(5);
    for (int round = 0; round < 8000; ++round) expect_flags_as_pattern(testing::random_text(random, pieces, 14));
    // Long ASCII texts, read sixteen bytes a step, with flags and dashes
    // across the steps' bounds.
    for (int round = 0; round < 4000; ++round) expect_flags_as_pattern(testing::random_text(random, ascii_pieces, 80));
}

}  // namespace
}  // namespace zantibrel
