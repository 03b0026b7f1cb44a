#include "base/utils/ansi.hpp"

#include <gtest/gtest.h>

#include <random>

#include "base/utils/regex.hpp"
#include "escape_notation.hpp"
#include "random_text.hpp"

namespace zantibrel {
namespace {

using testing::esc;

struct StripCase {
    std::string input;
    std::string expected;
};

TEST(StripAnsiCodes, RemovesEverySequenceATerminalConsumes) {
    const StripCase cases[] = {
        {"", ""},
        // Control sequences, with any parameters and intermediates.
        {"{ESC}[31mred{ESC}[0m", "red"},
        {"{ESC}[1;32mOK", "OK"},
        {"{ESC}[38;5;208mX", "X"},
        {"a{ESC}[?25lb", "ab"},  // cursor hidden
        {"{ESC}[2J{ESC}[1;1Htop{ESC}[K", "top"},
        {"a{ESC}[4 qb", "ab"},  // the cursor's shape
        // Character sets, as terminfo ends a colour and as a line-drawing set opens.
        {"{ESC}[31mFAILED{ESC}(B{ESC}[m. 2 failed", "FAILED. 2 failed"},
        {"{ESC})0{ESC}#8x{ESC}%Gy", "xy"},
        // Escapes of one final byte: keypad modes, a saved cursor, an index.
        {"{ESC}={ESC}>a{ESC}7b{ESC}8c{ESC}Md{ESC}ce", "abcde"},
        {"a{ESC}Mb{ESC}-c{ESC}@e{ESC}Zf", "abef"},
        {"{ESC}\\y", "y"},
        // A lone escape, one before no final byte, and a sequence without its
        // final byte stay.
        {"end{ESC}", "end{ESC}"},
        {"a{ESC}\x01b{ESC}(", "a{ESC}\x01b{ESC}("},
        {"x{ESC}[12", "x{ESC}[12"},
        {"x{ESC}[1;\x01y", "x{ESC}[1;\x01y"},
        {"plain [31m text 42", "plain [31m text 42"},
        {"caf\xC3\xA9{ESC}[1m\xE2\x9C\x93{ESC}[0m\xE6\x97\xA5", "caf\xC3\xA9\xE2\x9C\x93\xE6\x97\xA5"},
        {"caf{ESC}\xC3\xA9", "caf{ESC}\xC3\xA9"},
        // The openers of a control string that nothing ends stay, escape and all.
        {"{ESC}]x{ESC}Px{ESC}Xx{ESC}_x{ESC}^x", "{ESC}]x{ESC}Px{ESC}Xx{ESC}_x{ESC}^x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_ansi_codes(esc(c.input)), esc(c.expected)) << c.input;
        EXPECT_EQ(has_escape_sequence(esc(c.input)), c.input != c.expected) << c.input;
    }
}

TEST(ShownText, CopiesOnlyAText) {
    std::string storage;
    const std::string plain = "no escape here";
    EXPECT_EQ(shown_text(plain, storage).data(), plain.data());
    const std::string coloured = esc("{ESC}[1mbold{ESC}(B{ESC}[m");
    EXPECT_EQ(shown_text(coloured, storage), "bold");
    EXPECT_EQ(storage, "bold");
}

TEST(StripAnsiCodes, TakesAControlStringOffWholeOrLeavesItWhole) {
    // What a terminal shows nowhere: a runner's time stamp, a window title, a
    // link's target. Each helper reads it the same way: off to its end, or,
    // where nothing ends it, left as it stands.
    const StripCase cases[] = {
        {"{ESC}_bk;t=1718020885858\ahello", "hello"},
        {"{ESC}_bk;t=1718020885858{ESC}\\hello", "hello"},
        {"{ESC}]0;make check\a{ESC}[1mok{ESC}[0m", "ok"},
        {"{ESC}]8;;file:///src/a.c{ESC}\\a.c:3{ESC}]8;;{ESC}\\: error", "a.c:3: error"},
        {"a{ESC}Pq#0;2{ESC}\\b{ESC}^note\ac{ESC}Xsos\ad", "abcd"},
        {"{ESC}_bk;t=1718020885858", "{ESC}_bk;t=1718020885858"},
        {"{ESC}_bk;t=17{ESC}[0m18\ahello", "{ESC}_bk;t=1718\ahello"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strip_ansi_codes(esc(c.input)), esc(c.expected)) << c.input;
    }
}

TEST(ControlStringLength, MeasuresAStringUpToItsEnd) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"{ESC}]0;title\a", 10},
        {"{ESC}]2;make check{ESC}\\rest", 16},
        {"{ESC}Pq#0;2;0;0;0{ESC}\\", 15},
        {"{ESC}_Gf=24;AAAA{ESC}\\", 14},
        {"{ESC}^note\a", 7},
        {"{ESC}Xstart\a", 8},
        // Not ended before the text or another escape ends it.
        {"{ESC}]0;title", 0},
        {"{ESC}]0;ti{ESC}[0mtle\a", 0},
        {"{ESC}]0;title{ESC}", 0},
        {"{ESC}]0;ti\ntle\a", 0},
        // No control string opens.
        {"{ESC}[0m\a", 0},
        {"{ESC}M\a", 0},
        {"{ESC}", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(control_string_length(esc(c.text), 0), c.length) << c.text;
}

// The sequences as patterns, the reference the byte scans must agree with.
TEST(StripAnsiCodes, AgreesWithThePatternOnRandomTexts) {
    const Regex escape_sequence(
        R"re(\x1B(?:\[[0-?]*[ -/]*[@-~]|[\]PX^_][^\x07\x1b\n]*(?:\x07|\x1b\\)|[ -/]+[0-~]|[0-OQ-WYZ\\`-~]))re");
    // Whole characters: the patterns read UTF-8.
    std::vector<std::string> alphabet;
    for (const char c : std::string_view("\x1B\x1B[[0;?9 /!(#@AMPXZ-_^m~]\\x\x01\a\n")) alphabet.emplace_back(1, c);
    alphabet.emplace_back("\xC3\xA9");
    std::mt19937 random(3);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = testing::random_text(random, alphabet, 16);
        EXPECT_EQ(strip_ansi_codes(text), escape_sequence.replace_all(text, "")) << text;
        EXPECT_EQ(has_escape_sequence(text), escape_sequence.is_match(text)) << text;
    }
}

// Asked at every end in turn, the prefixes read as stripping each one does,
// a sequence cut by its prefix included.
TEST(EscapeStrippedPrefixes, EachPrefixReadsAsItsOwnStripping) {
    const std::string alphabet = "\x1B\x1B[[0;?9 /!(#@AMPXZ-_^m~]\\x\x01\a\n\xC3\xA9";
    std::mt19937 random(5);
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 24, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        EscapeStrippedPrefixes prefixes(text);
        for (std::size_t end = 0; end <= text.size(); end += 1 + random() % 3) {
            const EscapeStrippedPrefixes::Prefix prefix = prefixes.prefix(end);
            EXPECT_EQ(std::string(prefix.stripped) + std::string(prefix.cut), strip_ansi_codes(text.substr(0, end)))
                << text << " at " << end;
        }
        EXPECT_EQ(prefixes.whole(), strip_ansi_codes(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
