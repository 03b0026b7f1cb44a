/*
 * Checks which part of a line is left on show when carriage returns rewrite it. A return splits
 * the line into states, and last_shown_state is asked for the last state that holds visible text,
 * passing over later ones made of blanks, control bytes or escape sequences. Each table row pairs
 * a line with the state expected, and the loop also checks that the view returned points into that
 * line.
 */
#include "base/utils/rewritten_line.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zantibrel {
namespace {

TEST(RewrittenLine, ShowsTheLastStateThatShowsText) {
    struct Case {
        const char* name;
        std::string line;
        std::string shown;
    };
    // A line without a return comes back whole even when it is blank, while " \r\t\r" has returns
    // and no visible state and so gives an empty view. The NUL row passes the length 15 because a
    // plain literal would end at the NUL: 13 characters of text, the return and the NUL.
    const Case cases[] = {
        {"no carriage return", "plain  ", "plain  "},
        {"a blank line stays itself", "   ", "   "},
        {"progress to its last state", "10%\r50%\rdone", "done"},
        {"a shorter last state", "Downloading 100%\rDone", "Done"},
        {"a blank after the return", "zq096889 = 42\r ", "zq096889 = 42"},
        {"a tab and a no-break space", "zq096889 = 42\r\t\xC2\xA0", "zq096889 = 42"},
        {"a control byte", "zq096889 = 42\r\x01", "zq096889 = 42"},
        {"a bell", "zq096889 = 42\r\a", "zq096889 = 42"},
        {"a delete", "zq096889 = 42\r\x7F", "zq096889 = 42"},
        {"a backspace after blanks", "zq096889 = 42\r  \b", "zq096889 = 42"},
        {"a NUL", std::string("zq096889 = 42\r\0", 15), "zq096889 = 42"},
        {"a zero-width space", "zq096889 = 42\r\xE2\x80\x8B", "zq096889 = 42"},
        {"a colour code alone", "zq096889 = 42\r\x1B[0m", "zq096889 = 42"},
        {"a window title ended by a bell", "zq096889 = 42\r\x1B]0;title\a", "zq096889 = 42"},
        {"a window title ended by a string terminator", "zq096889 = 42\r\x1B]2;make check\x1B\\", "zq096889 = 42"},
        {"an application string and a colour code", "a\r\x1B_Gf=24;AAAA\x1B\\\x1B[0m", "a"},
        {"text after a title shows", "a\r\x1B]0;title\ab", "\x1B]0;title\ab"},
        {"a title that does not end shows its text", "a\r\x1B]0;title", "\x1B]0;title"},
        {"nothing after the return", "abc\r", "abc"},
        {"two returns", "abc\r\r", "abc"},
        {"blank states after text", "10%\r50%\r   \r", "50%"},
        {"the erase-line code goes with its return",
         "section_start:1718000000:step_script\r\x1B[0KExecuting step_script", "Executing step_script"},
        {"every erase-line code that opens the state", "a\r\x1B[0K\x1B[2K\x1B[K\x1B[36;1mb\x1B[0;m",
         "\x1B[36;1mb\x1B[0;m"},
        {"an erase-line code alone shows nothing", "section_end:1718000001:step_script\r\x1B[0K",
         "section_end:1718000001:step_script"},
        {"an erase-line code inside a state stays", "a\rb\x1B[0Kc", "b\x1B[0Kc"},
        {"no state shows text", " \r\t\r", ""},
    };
    for (const Case& c : cases) {
        const std::string_view shown = last_shown_state(c.line);
        EXPECT_EQ(shown, c.shown) << c.name;
        // Always a part of the line, so a caller can tell what stood before it.
        EXPECT_GE(shown.data(), c.line.data()) << c.name;
        // This holds for the empty result too: a view with a null pointer would fail the check
        // before this one.
        EXPECT_LE(shown.data() + shown.size(), c.line.data() + c.line.size()) << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
